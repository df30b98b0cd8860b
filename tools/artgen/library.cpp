/*
 * Loads the text sources of the art: a palette of one-character colour keys and grids of such
 * keys. load_library reads the palette first, because read_grids checks each character against it.
 * picture later turns a named grid into a canvas through colour. read_source_lines and
 * parse_hex_colour also serve the cave and sheet readers.
 */
#include "library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::vector<std::string> read_source_lines(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // A '#' starts a comment only where it cannot be a colour or a pixel.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ') &&
                (i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '#')) {
                // In "px 1 2 #ff0000" the '#' stays, as a digit follows it; in "px 1 2 a # note"
                // the rest is cut.
                line.resize(i);
                break;
            }
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
        // Empty lines are kept, so index + 1 is the line number that callers put into their error
        // messages.
        lines.push_back(line);
    }
    return lines;
}

rgba parse_hex_colour(const std::string& text)
{
    // The length is checked first, so the character and substring reads below stay in range.
    if (text.size() != 7 && text.size() != 9) throw std::runtime_error("bad colour " + text);
    if (text[0] != '#') throw std::runtime_error("bad colour " + text);
    // Reads two hex digits: "#ff800040" gives 255, 128, 0 and alpha 64. Without the last pair
    // alpha is 255.
    auto byte = [&](size_t at) { return static_cast<std::uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)); };
    return {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : std::uint8_t{255}};
}

rgba art_library::colour(char key) const
{
    if (key == '.' || key == ' ') return {};
    auto found = palette.find(key);
    if (found == palette.end()) throw std::runtime_error(std::string("unknown palette key '") + key + "'");
    return found->second;
}

canvas art_library::picture(const std::string& grid_name) const
{
    auto found = grids.find(grid_name);
    if (found == grids.end()) throw std::runtime_error("unknown grid " + grid_name);
    const auto& rows = found->second;
    // The first row sets the width, which is sound because read_grids accepts only rows of equal
    // width. A grid without rows gives an empty canvas.
    canvas out(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = colour(rows[y][x]);
    return out;
}

static void read_palette(art_library& lib, const std::string& path)
{
    for (const auto& line : read_source_lines(path)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string key, hex;
        words >> key >> hex;
        // The blank and the dot are reserved for transparency. A key listed twice keeps its later
        // colour.
        if (key.size() != 1 || key == "." || key == " ") throw std::runtime_error("bad palette line: " + line);
        lib.palette[key[0]] = parse_hex_colour(hex);
    }
}

// Grid blocks: "grid NAME", rows of equal width, "end". Rows keep their leading blanks.
static void read_grids(art_library& lib, const std::string& path)
{
    // Read raw instead of through read_source_lines, since trailing blanks and '#' can be pixels
    // here. Only a carriage return is removed.
    std::ifstream in(path);
    std::string line, name;
    std::vector<std::string> rows;
    bool inside = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inside) {
            if (line.rfind("grid ", 0) == 0) {
                name = line.substr(5);
                while (!name.empty() && name.back() == ' ') name.pop_back();
                rows.clear();
                inside = true;
            }
            // Lines between blocks are ignored, so notes can stand there.
            continue;
        }
        // The line must match exactly; "end" followed by a blank is taken as a row.
        if (line == "end") {
            // The library is shared by all grid files, so names must be unique across the whole
            // folder.
            if (lib.grids.count(name)) throw std::runtime_error("grid " + name + " defined twice");
            lib.grids[name] = rows;
            inside = false;
            continue;
        }
        if (!rows.empty() && line.size() != rows[0].size())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": row width differs in grid " + name);
        // Called only for its exception, so a wrong key is reported at load time and not when the
        // grid is first drawn.
        for (char c : line) lib.colour(c);  // every key must be in the palette
        rows.push_back(line);
    }
    if (inside) throw std::runtime_error(path + ": grid " + name + " has no end");
}

art_library load_library(const std::string& folder)
{
    art_library lib;
    read_palette(lib, folder + "/palette.txt");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".grids") files.push_back(entry.path().string());
    // Directory iteration has no fixed order; sorting makes the loading order, and so the first
    // error reported, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) read_grids(lib, file);
    return lib;
}
