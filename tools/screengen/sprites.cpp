/*
 * Hands out pictures cut from sprite sheets, loading a sheet on first use and keeping it for later
 * calls. When a sheet is missing or has no such cell, a simple figure drawn from the file's name
 * takes its place and is counted. Painters therefore get a picture of the size they asked for a
 * cell either way.
 */
#include "sprites.h"

#include <cstdio>

sprite_shelf::sprite_shelf(std::string game_dir) : game_dir_(std::move(game_dir)) {}

// A failed load is stored too, so the message appears once per file and the disk is not tried
// again. The returned reference survives later loads, because std::map keeps its elements in
// place.
const image& sprite_shelf::sheet(const std::string& file)
{
    auto found = sheets_.find(file);
    if (found != sheets_.end()) return found->second;
    image loaded = load_png(game_dir_ + "/" + file);
    if (loaded.empty()) std::printf("screengen: %s is not there yet; drawing a stand-in\n", file.c_str());
    return sheets_[file] = loaded;
}

image sprite_shelf::cell(const std::string& file, int index, int cell_w, int cell_h)
{
    const image& s = sheet(file);
    int across = s.width / cell_w, down = s.height / cell_h;
    // A sheet narrower than one cell gives across 0; testing that first also keeps the modulo
    // below from dividing by zero.
    if (across <= 0 || index >= across * down) {
        ++stand_ins_;
        return stand_in(file, index, cell_w, cell_h);
    }
    // With five 64-pixel cells across, index 9 is column 4 of row 1, so the crop starts at (256,
    // 64).
    return crop(s, index % across * cell_w, index / across * cell_h, cell_w, cell_h);
}

image sprite_shelf::whole(const std::string& file, int fallback_w, int fallback_h)
{
    const image& s = sheet(file);
    if (!s.empty()) return s;
    ++stand_ins_;
    return stand_in(file, 0, fallback_w, fallback_h);
}

// Matches anywhere in the path, folders included, so the order of the tests in stand_in decides
// when two parts fit.
static bool names(const std::string& file, const char* part) { return file.find(part) != std::string::npos; }

image stand_in(const std::string& file, int index, int w, int h)
{
    image out(w, h);
    const rgba ink{20, 16, 28, 255}, light{232, 228, 216, 255}, glass{89, 195, 224, 255};
    const rgba warm{242, 179, 61, 255}, red{194, 58, 63, 255}, violet{107, 74, 158, 255};
    // Figures are built in sixteenths of the width: a 64-pixel cell has u = 4. The minimum of 1
    // keeps tiny cells from losing their shapes.
    int cx = w / 2, cy = h / 2, u = std::max(1, w / 16);
    if (names(file, "gauge")) {
        // The gauge frame uses fixed pixels and does not scale with w and h.
        out.frame_rect(18, 15, 598, 17, light);
        out.frame_rect(19, 16, 596, 15, ink);
    } else if (names(file, "player")) {
        out.fill_ellipse(cx, cy - 3 * u, 5 * u, 5 * u, ink);
        out.fill_ellipse(cx, cy - 3 * u, 4 * u, 4 * u, light);
        out.fill_ellipse(cx + u, cy - 3 * u, 2 * u, 2 * u, glass);
        out.fill_rect(cx - 4 * u, cy + u, 8 * u, 6 * u, ink);
        out.fill_rect(cx - 3 * u, cy + 2 * u, 6 * u, 4 * u, light);
        out.fill_rect(cx - 6 * u, cy + u, 2 * u, 4 * u, warm);
        // Odd cells move the feet towards each other by u, so neighbouring cells read as steps.
        out.fill_rect(cx - 3 * u + (index % 2) * u, cy + 6 * u, 2 * u, 2 * u, ink);
        out.fill_rect(cx + u - (index % 2) * u, cy + 6 * u, 2 * u, 2 * u, ink);
    } else if (names(file, "boss")) {
        for (int leg = 0; leg < 4; ++leg) {
            out.line(cx, cy, cx - 7 * u, cy - 3 * u + leg * 3 * u + (index % 2) * u, ink);
            out.line(cx, cy, cx + 7 * u, cy - 3 * u + leg * 3 * u - (index % 2) * u, ink);
        }
        out.fill_ellipse(cx, cy, 5 * u, 4 * u, violet);
        out.fill_ellipse(cx - 2 * u, cy - u, u, u, red);
        out.fill_ellipse(cx + 2 * u, cy - u, u, u, red);
    } else if (names(file, "parts")) {
        out.fill_circle(cx, cy, 5 * u, ink);
        out.fill_circle(cx, cy, 4 * u, {185, 195, 207, 255});
        // The hub's radius cycles with the index: 5, 7, 9 when u is 4.
        out.fill_circle(cx, cy, 1 + (index % 3) * u / 2 + u, warm);
    } else if (names(file, "air")) {
        out.fill_rect(cx - 4 * u, cy - 6 * u, 8 * u, 13 * u, ink);
        out.fill_rect(cx - 3 * u, cy - 5 * u, 6 * u, 11 * u, glass);
        out.fill_rect(cx - u, cy - 8 * u, 2 * u, 2 * u, ink);
    } else if (names(file, "arrow")) {
        // The head's rows widen from 1 to 12u - 1 pixels and end just above the shaft.
        for (int row = 0; row < 6 * u; ++row) out.fill_rect(cx - row, cy - 6 * u + row, 2 * row + 1, 1, warm);
        out.fill_rect(cx - 2 * u, cy, 4 * u, 6 * u, warm);
    } else {
        out.fill_ellipse(cx, cy + u, 5 * u, 4 * u + (index % 2) * u / 2, ink);
        out.fill_ellipse(cx, cy + u, 4 * u, 3 * u, warm);
        out.fill_rect(cx - 2 * u, cy, u, u, ink);
    }
    return out;
}
