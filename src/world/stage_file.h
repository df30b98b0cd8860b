// The stage file: one line per map row, comma-separated integers.
#pragma once

#include <string>
#include <string_view>

#include "world/world.h"

// The most rows a stage has, and values on a row: far above the game's own
// (60 columns, 36 rows), low enough that every position in pixels, cell
// times cell size, fits an int with room to spare.
inline constexpr int stage_most_cells_a_side = 4096;

// Parses the text of a stage file. Returns false with a reason when the text
// holds no line, a line that yields no value, or more rows or values on a row
// than a stage may have.
bool parse_stage_text(std::string_view text, stage_grid& grid, std::string& reason);

// Reads and parses a stage file; the reason names the file on failure.
bool read_stage_file(const std::string& file_name, stage_grid& grid, std::string& reason);

// The world's constructor from a file: nullptr (and the reason logged) when
// the file cannot be played.
std::unique_ptr<world> load_stage_file(const std::string& file_name, int stage_index);

// atoi's reading of one field: white space, sign, digits; no digits reads 0.
int read_stage_field(std::string_view field);
