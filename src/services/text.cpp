/*
 * Draws text either through two kit font handles or as one picture per byte from a glyph sheet.
 * create_fonts fills the handles and pictures that both drawing functions read, so it has to run
 * before them. The centred variant first measures the text, then starts half that width to the
 * left and a per-font amount higher.
 */
#include "services/text.h"

#include <array>
#include <string>

#include "kit/kit.h"
#include "services/tables.h"

int large_font;
int small_font;
int glyph_images[128];

namespace {

constexpr int glyph_width = 32;

// How far above the centre point a centred text starts, by font.
constexpr std::array<int, font_count> half_height = one_row_each<int, font_count>({20, 8, 24});

void report_unknown_font() { printfDx("Text font num error\n"); }

int kit_font(int font) { return font == font_large ? large_font : small_font; }

// The glyph sheet only covers 7-bit codes; other bytes leave their cell empty.
void draw_glyphs(int left, int top, unsigned int colour, std::string_view text)
{
    // Draw brightness is kit-wide state: 0xff8000 sets 255, 128, 0 here, and without the reset
    // after the loop later pictures would be tinted too.
    SetDrawBright((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<unsigned char>(text[i]);
        // A code of 128 or more would index past the end of glyph_images.
        if (code >= 128) continue;
        DrawGraph(left + glyph_width * static_cast<int>(i), top, glyph_images[code], TRUE);
    }
    SetDrawBright(255, 255, 255);
}

}  // namespace

void create_fonts()
{
    large_font = CreateFontToHandle(nullptr, 40, 3, -1, -1, -1, FALSE, -1);
    small_font = CreateFontToHandle(nullptr, 16, 6, -1, -1, -1, FALSE, -1);
    LoadDivGraph("fonts.jpg", 128, 16, 8, 32, 48, glyph_images, FALSE);
}

void draw_text(int x, int y, unsigned int colour, int font, std::string_view text)
{
    if (font == font_large || font == font_small) {
        // A string_view need not end in a null character, so the copy supplies one.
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
        std::string plain(text);
        int width = GetDrawFormatStringWidthToHandle(kit_font(font), plain.c_str());
        int left = static_cast<int>(x - width * 0.5);
        DrawFormatStringToHandle(left, y - half_height[font], colour, kit_font(font), plain.c_str());
    } else if (font == font_glyphs) {
        // Five glyphs are 160 pixels wide, so centring them on x 320 starts them at 240.
        int left = static_cast<int>(x - glyph_width * static_cast<double>(text.size()) * 0.5);
        draw_glyphs(left, y - half_height[font], colour, text);
    } else {
        report_unknown_font();
    }
}
