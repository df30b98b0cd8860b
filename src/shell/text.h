// Text in the game's three fonts: 0 large, 1 small, 2 the glyph sheet.
// Callers format the text themselves; it reaches the kit as plain text.
#pragma once

#include <string_view>

extern int large_font;
extern int small_font;
extern int glyph_images[128];

void create_fonts();  // the two kit fonts and the glyph sheet (kit set-up)

void draw_text(int x, int y, unsigned int colour, int font, std::string_view text);
void draw_text_centered(int x, int y, unsigned int colour, int font, std::string_view text);
