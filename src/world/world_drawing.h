#pragma once

void draw_world();
void draw_map();
void draw_parts_arrow();
