// The readable art sources: the shared palette and the named pixel grids.
#pragma once

#include "canvas.h"

#include <map>
#include <string>
#include <vector>

struct art_library {
    std::map<char, rgba> palette;                           // '.' and ' ' are always transparent
    std::map<std::string, std::vector<std::string>> grids;  // rows of palette characters

    rgba colour(char key) const;                         // throws on an unknown key
    canvas picture(const std::string& grid_name) const;  // throws on an unknown grid
};

// Reads "palette.txt" and every "*.grids" file of the folder, in name order.
art_library load_library(const std::string& folder);

// Parses "#rrggbb" or "#rrggbbaa".
rgba parse_hex_colour(const std::string& text);

// Source lines without comments (from '#' preceded by blank or at the start) and trailing blanks.
std::vector<std::string> read_source_lines(const std::string& path);
