// Sheet recipes: each sheet is a grid of animation cells, every cell drawn by
// the same list of steps with the frame number f (0 .. n-1) as a variable.
#pragma once

#include "library.h"

#include <string>
#include <vector>

struct sheet_recipe {
    std::string path;  // relative to the game folder
    int cell_w = 64, cell_h = 64;
    int across = 1, down = 1, count = 1;
    int scale = 1;
    std::vector<std::string> steps;
    std::string origin;  // file:line, for messages
};

// Reads every "*.sheets" file of the folder, in name order.
std::vector<sheet_recipe> load_recipes(const std::string& folder);

// Draws one cell at design size (cell size / scale).
canvas draw_frame(const sheet_recipe& recipe, const art_library& lib, int frame);

// Draws the whole sheet at full size.
canvas draw_sheet(const sheet_recipe& recipe, const art_library& lib);
