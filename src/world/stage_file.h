// The stage file: one line per map row, comma-separated integers.
#pragma once

#include <string>
#include <string_view>

#include "world/world.h"

// Parses the text of a stage file. Returns false with a reason when the text
// holds no line or a line that yields no value.
bool parse_stage_text(std::string_view text, stage_grid& grid, std::string& reason);

// Reads and parses a stage file; the reason names the file on failure.
bool read_stage_file(const std::string& file_name, stage_grid& grid, std::string& reason);

// The world's constructor from a file: nullptr (and the reason logged) when
// the file cannot be played.
std::unique_ptr<world> load_stage_file(const std::string& file_name, int stage_index);

// atoi's reading of one field: white space, sign, digits; no digits reads 0.
int read_stage_field(std::string_view field);
