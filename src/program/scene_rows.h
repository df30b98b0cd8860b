// Every scene's row in one table: its name, the game's member that runs a
// frame of it, and the pictures it will draw soon. A value added to
// scene_number without its row here does not compile.
#pragma once

#include <array>
#include <vector>

#include "program/game.h"

struct scene_row {
    const char* name;                                     // in logs, tools and tests
    game::scene_method run;                               // called once a frame while it is the scene
    std::vector<int> (*pictures_ahead)(int scene_frame);  // for kit::prepare_pictures, the soonest first
};

extern const std::array<scene_row, scene_count> scene_rows;

// The scene's name, or "no scene" for a number outside the table.
const char* scene_name(int scene);
