// The cave backgrounds: layered rock drawn from a short mood description per stage.
#pragma once

#include "canvas.h"

#include <map>
#include <string>
#include <vector>

struct cave_mood {
    std::string path;                                        // relative to the game folder
    std::map<std::string, std::vector<std::string>> values;  // key -> words of its line
    std::string origin;
};

// Reads every "cave" block of caves.txt.
std::vector<cave_mood> load_moods(const std::string& path);

// Paints the background at design size (half the output size).
canvas draw_cave(const cave_mood& mood, int width, int height);
