// Text in the game's three fonts. Callers format the text themselves; it
// reaches the kit as plain text.
#pragma once

#include <string_view>

// The font argument of draw_text; any other value draws nothing and says so.
enum text_font : int {
    font_large,   // the kit's 40-pixel font
    font_small,   // the kit's 16-pixel font
    font_glyphs,  // the 32 x 48 glyph sheet, 7-bit codes only
    font_count,
};

extern int large_font;
extern int small_font;
extern int glyph_images[128];

void create_fonts();  // the two kit fonts and the glyph sheet (kit set-up)

void draw_text(int x, int y, unsigned int colour, int font, std::string_view text);
void draw_text_centered(int x, int y, unsigned int colour, int font, std::string_view text);
