#include "services/text.h"

#include <array>
#include <set>
#include <string>

#include "kit/kit.h"
#include "services/tables.h"

static_assert(
    [] {
        for (int i = 0; i < line_count; ++i)
            if (text_rows[i].line != i) return false;
        return true;
    }(),
    "text_rows must be in the order of text_line");

int large_font;
int small_font;
int glyph_images[128];

namespace {

constexpr int glyph_width = 32;

// How far above the centre point a centred text starts, by font.
constexpr std::array<int, font_count> half_height = one_row_each<int, font_count>({20, 8, 24});

void report_unknown_font() { printfDx("Text font num error\n"); }

constexpr std::string_view digits = "0123456789";

// The UTF-8 characters of a text, each whole (a lead byte and its continuation bytes).
std::set<std::string> characters_of(std::string_view text)
{
    std::set<std::string> found;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xc0) == 0x80) ++length;
        found.emplace(text.substr(at, length));
        at += length;
    }
    return found;
}

const std::set<std::string>& table_characters()
{
    static const std::set<std::string> characters = [] {
        std::set<std::string> all;
        for (const text_row& row : text_rows) {
            all.merge(characters_of(row.text));
            if (row.counted) all.merge(characters_of(digits));
        }
        return all;
    }();
    return characters;
}

// Said once per text, so a text drawn every frame does not flood the log.
void check_in_table(std::string_view text)
{
    static std::set<std::string, std::less<>> reported;
    if (reported.contains(text)) return;
    for (const std::string& character : characters_of(text)) {
        if (table_characters().contains(character)) continue;
        reported.emplace(text);
        kit::log("text outside the game's text table (the shipped font may lack it): " + std::string(text));
        return;
    }
}

int kit_font(int font) { return font == font_large ? large_font : small_font; }

// The glyph sheet only covers 7-bit codes; other bytes leave their cell empty.
void draw_glyphs(int left, int top, unsigned int colour, std::string_view text)
{
    SetDrawBright((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<unsigned char>(text[i]);
        if (code >= 128) continue;
        DrawGraph(left + glyph_width * static_cast<int>(i), top, glyph_images[code], TRUE);
    }
    SetDrawBright(255, 255, 255);
}

}  // namespace

std::string line_text(text_line line, int count)
{
    if (line < 0 || line >= line_count) return {};
    const text_row& row = text_rows[line];
    return row.counted ? row.text + std::to_string(count) : std::string(row.text);
}

std::string drawn_characters()
{
    std::string all;
    for (const std::string& character : table_characters()) all += character;
    return all;
}

void create_fonts()
{
    large_font = CreateFontToHandle(nullptr, large_font_shape.size, large_font_shape.thickness, -1, -1, -1, FALSE, -1);
    small_font = CreateFontToHandle(nullptr, small_font_shape.size, small_font_shape.thickness, -1, -1, -1, FALSE, -1);
    LoadDivGraph("fonts.jpg", 128, 16, 8, 32, 48, glyph_images, FALSE);
}

void draw_text(int x, int y, unsigned int colour, int font, std::string_view text)
{
    if (font == font_large || font == font_small) {
        check_in_table(text);
        DrawFormatStringToHandle(x, y, colour, kit_font(font), std::string(text).c_str());
    } else if (font == font_glyphs) {
        draw_glyphs(x, y, colour, text);
    } else {
        report_unknown_font();
    }
}

void draw_text_centered(int x, int y, unsigned int colour, int font, std::string_view text)
{
    if (font == font_large || font == font_small) {
        check_in_table(text);
        std::string plain(text);
        int width = GetDrawFormatStringWidthToHandle(kit_font(font), plain.c_str());
        int left = static_cast<int>(x - width * 0.5);
        DrawFormatStringToHandle(left, y - half_height[font], colour, kit_font(font), plain.c_str());
    } else if (font == font_glyphs) {
        int left = static_cast<int>(x - glyph_width * static_cast<double>(text.size()) * 0.5);
        draw_glyphs(left, y - half_height[font], colour, text);
    } else {
        report_unknown_font();
    }
}
