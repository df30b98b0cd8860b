/*
 * Turns a text file of hand-drawn glyphs into large dressed lettering. The reader collects rows of
 * characters per glyph and checks their heights, word_mask lays a word out as solid blocks, and
 * styled_word uses that mask as a stencil for shadow, outline and bevelled fill. Only the mask's
 * alpha matters to the last step; its white never reaches the result.
 */
#include "pixel_font.h"

#include <sstream>
#include <stdexcept>

#include "sources.h"

// A line of "= " and one character opens a glyph, and the rows below belong to it. Blank lines are
// dropped, so an inkless row still needs filler characters, and filler should not be a space,
// since a row starting "# " is taken for a comment.
pixel_font read_pixel_font(const std::string& path)
{
    pixel_font font;
    std::istringstream lines(read_text_file(path));
    std::string line;
    std::vector<std::string>* current = nullptr;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.rfind("# ", 0) == 0) continue;  // rows use '#' as ink, so comments need the space
        if (line.rfind("= ", 0) == 0 && line.size() == 3) {
            // The pointer stays good while more glyphs are added, because map entries do not move.
            // A repeated header appends to the earlier rows.
            current = &font.glyphs[line[2]];
            continue;
        }
        if (!current) throw std::runtime_error(path + ": rows before the first glyph");
        current->push_back(line);
    }
    // A height of 0 means not yet set; the first glyph in character order sets it for the rest.
    for (const auto& [ch, rows] : font.glyphs) {
        if (font.glyph_height == 0) font.glyph_height = static_cast<int>(rows.size());
        if (static_cast<int>(rows.size()) != font.glyph_height)
            throw std::runtime_error(path + ": glyph '" + std::string(1, ch) + "' has another height");
    }
    return font;
}

// The first row decides the width, so a glyph needs at least one row, and a longer row further
// down would run into its neighbour.
static int glyph_width(const pixel_font& font, char ch)
{
    auto found = font.glyphs.find(ch);
    if (found == font.glyphs.end()) return 3;  // a space
    return static_cast<int>(found->second.front().size());
}

image word_mask(const pixel_font& font, const std::string& word, int unit, int gap_units)
{
    // Gaps count only between letters: two glyphs 5 wide with a gap of 1 make 11 units, or 44
    // pixels at unit 4.
    int width_units = 0;
    for (size_t i = 0; i < word.size(); ++i)
        width_units += glyph_width(font, word[i]) + (i + 1 < word.size() ? gap_units : 0);
    image mask(width_units * unit, font.glyph_height * unit);
    int pen = 0;
    for (char ch : word) {
        auto found = font.glyphs.find(ch);
        if (found != font.glyphs.end())
            for (int row = 0; row < font.glyph_height; ++row)
                for (int col = 0; col < static_cast<int>(found->second[row].size()); ++col)
                    if (found->second[row][col] == '#')
                        mask.fill_rect((pen + col) * unit, row * unit, unit, unit, {255, 255, 255, 255});
        pen += glyph_width(font, ch) + gap_units;
    }
    return mask;
}

// Outside the mask counts as empty, so callers can test neighbours at the edges freely.
static bool ink(const image& mask, int x, int y) { return mask.inside(x, y) && mask.at(x, y).a > 0; }

image styled_word(const pixel_font& font, const std::string& word, const lettering_style& style)
{
    image mask = word_mask(font, word, style.unit);
    // Room on all sides for the outline plus the shadow's shift in either direction. An outline of
    // 1 and a shadow of 2, 2 give a pad of 3, so a mask 44 wide becomes 50.
    int pad = style.outline_px + std::max(std::abs(style.shadow_dx), std::abs(style.shadow_dy));
    image out(mask.width + 2 * pad, mask.height + 2 * pad);
    auto outlined = [&](int x, int y) {
        for (int j = -style.outline_px; j <= style.outline_px; ++j)
            for (int i = -style.outline_px; i <= style.outline_px; ++i)
                if (ink(mask, x + i, y + j)) return true;
        return false;
    };
    // Shadow, outline and ink overwrite one another in that order, so the passes cannot be
    // swapped.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (outlined(x - pad - style.shadow_dx, y - pad - style.shadow_dy)) out.at(x, y) = style.shadow;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (outlined(x - pad, y - pad)) out.at(x, y) = style.outline;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            if (!ink(mask, x, y)) continue;
            rgba c = mix(style.top, style.bottom, float(y) / float(std::max(1, mask.height - 1)));
            // The light edge is tested first and wins, so a stroke one pixel thick is all
            // highlight.
            if (!ink(mask, x, y - 1) || !ink(mask, x - 1, y)) c = style.highlight;
            else if (!ink(mask, x, y + 1) || !ink(mask, x + 1, y)) c = mix(c, style.outline, 0.45f);
            out.at(x + pad, y + pad) = c;
        }
    return out;
}
