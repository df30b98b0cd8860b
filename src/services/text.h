// Text in the game's three fonts. Callers format the text themselves; it
// reaches the kit as plain text.
#pragma once

#include <string>
#include <string_view>

// The font argument of draw_text; any other value draws nothing and says so.
enum text_font : int {
    font_large,   // the kit's 40-pixel font
    font_small,   // the kit's 16-pixel font
    font_glyphs,  // the 32 x 48 glyph sheet, 7-bit codes only
    font_count,
};

// The sizes and weights the two kit fonts are made with (a thickness of 6 or
// more is bold).
struct font_shape {
    int size, thickness;
};
inline constexpr font_shape large_font_shape{40, 3};
inline constexpr font_shape small_font_shape{16, 6};

// Every text the game draws in the kit's fonts. The font shipped for Windows
// and the browser holds only the characters of these rows and the counters'
// digits (tools/glyphs prints them at build time), so a text that is not here
// would show as empty boxes there: draw_text logs such a text.
enum text_line : int {
    line_press_confirm,     // the title's prompt
    line_parts_arrow,       // beside the arrow to the nearest part
    line_parts_left,        // in a stage, followed by its count
    line_parts_in_hand,     // on the stage select, followed by its count
    line_parts_at_the_end,  // on the ending, followed by its count
    line_count,
};

struct text_row {
    text_line line;
    const char* text;
    bool counted;  // a number follows the text
};
inline constexpr text_row text_rows[line_count] = {
    {line_press_confirm, "Zキーまたは○ボタンを押してください", false},
    {line_parts_arrow, "Parts", false},
    {line_parts_left, "残りパーツ数：", true},
    {line_parts_in_hand, "取得したパーツ数：", true},
    {line_parts_at_the_end, "獲得したパーツ数：", true},
};

// The row's text, and the count after it when the row is counted.
std::string line_text(text_line line, int count = 0);
// Every character the game may draw in its kit fonts, each once, in UTF-8.
std::string drawn_characters();

extern int large_font;
extern int small_font;
extern int glyph_images[128];

void create_fonts();  // the two kit fonts and the glyph sheet (kit set-up)

void draw_text(int x, int y, unsigned int colour, int font, std::string_view text);
void draw_text_centered(int x, int y, unsigned int colour, int font, std::string_view text);
