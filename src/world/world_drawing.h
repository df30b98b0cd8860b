#pragma once

#include <vector>

void draw_world();
void draw_map();
void draw_parts_arrow();

// The map cells drawn around the player: columns [first_column, end_column)
// and rows [first_row, end_row), clipped to the map.
struct cell_window {
    int first_column, end_column, first_row, end_row;
};
cell_window map_cell_window();

// Every picture a stage may draw (the stage's background, the walls, the
// player, items, shots and the enemies that live there), the first frame's
// largest first: what is decoded ahead before the stage opens.
std::vector<int> stage_pictures(int stage_index);
