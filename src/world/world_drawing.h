#pragma once

void draw_world();
void draw_map();
void draw_parts_arrow();

// The map cells drawn around the player: columns [first_column, end_column)
// and rows [first_row, end_row), clipped to the map.
struct cell_window {
    int first_column, end_column, first_row, end_row;
};
cell_window map_cell_window();
