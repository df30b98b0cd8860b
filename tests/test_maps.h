// The maps the tests build their worlds on, in one place.
#pragma once

#include <string>
#include <vector>

#include "world/world.h"

// Open floor inside a ring of walls.
stage_grid walled_room(int columns, int rows);

// Open floor only; outside the map still reads as wall.
stage_grid open_floor(int columns, int rows);

// A map drawn as text, one string per row: '#' a wall, anything else open.
stage_grid map_of(const std::vector<std::string>& rows);

// The grid as a stage file says it: one line per row, values between commas.
std::string stage_file_text(const stage_grid& grid);
