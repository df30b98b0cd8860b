/*
 * Checks that the text services put strings where they should, in the right colour, and that the
 * text table holds what the game draws. Most tests draw on a cleared screen, then read the pixels
 * back, as a bounding box with lit_pixels or whole with screen_pixels. fonts_ready comes before
 * any drawing, since it makes the fonts and clears the debug lines and the screen left by earlier
 * tests. The table tests mostly compare strings without drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "services/text.h"
#include "test_program_frames.h"

using namespace program_test;

namespace {

const char* const prompt = "Zキーまたは○ボタンを押してください";

// Starts inside out, beyond every screen edge, so the first lit pixel sets all four sides through
// min and max. If none is found, right stays -1 and the box counts as empty.
struct lit_box {
    int left = 640, top = 480, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// The bounding box of every pixel that is not black inside the given rows.
lit_box lit_pixels(int first_row, int last_row)
{
    lit_box box;
    for (int y = first_row; y <= last_row; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (kit::screen_pixel(x, y) == 0) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// test_game must come first, as the fonts do not exist before it. The other two calls keep
// messages and pixels of an earlier test out of the next one's checks.
game& fonts_ready()
{
    game& g = test_game();  // its kit set-up made the fonts
    kit::clear_debug_lines();
    ClearDrawScreen();
    return g;
}

}  // namespace

TEST(ServicesText, CentredSmallTextHasItsTopEdgeAt292)
{
    fonts_ready();
    draw_text_centered(320, 300, GetColor(255, 255, 255), font_small, prompt);
    // The small font is 16 pixels high, so centring on 300 starts the text at 300 - 8 = 292 and
    // the rows above must stay black.
    lit_box above = lit_pixels(200, 291);
    lit_box text = lit_pixels(292, 330);
    EXPECT_TRUE(above.empty());
    ASSERT_FALSE(text.empty());
    // Characters need not fill their cell to the edge, so the lit pixels may begin a few rows
    // below 292; the left and right checks leave similar room.
    EXPECT_LE(text.top, 296);
    int width = GetDrawFormatStringWidthToHandle(small_font, prompt);
    ASSERT_GT(width, 100);
    // The cast drops the half pixel: a width of 301 gives 169.5 and so 169.
    int left = static_cast<int>(320 - width * 0.5);
    EXPECT_GE(text.left, left);
    EXPECT_LE(text.right, left + width);
    EXPECT_LE(text.left, left + 4);
    EXPECT_GE(text.right, left + width - 6);
}

TEST(ServicesText, LongerCountsMoveTheCentredTextLeft)
{
    fonts_ready();
    draw_text_centered(320, 240, GetColor(255, 255, 255), font_small, "獲得したパーツ数：0");
    lit_box one_digit = lit_pixels(220, 260);
    // Without this the second box would also take in the pixels of the first text.
    ClearDrawScreen();
    draw_text_centered(320, 240, GetColor(255, 255, 255), font_small, "獲得したパーツ数：1234");
    lit_box four_digits = lit_pixels(220, 260);
    ASSERT_FALSE(one_digit.empty());
    ASSERT_FALSE(four_digits.empty());
    EXPECT_LT(four_digits.left, one_digit.left);
    EXPECT_GT(four_digits.right, one_digit.right);
}

namespace {

// Every pixel of the screen, to compare two drawings whole.
std::vector<std::uint32_t> screen_pixels()
{
    std::vector<std::uint32_t> pixels;
    pixels.reserve(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) pixels.push_back(kit::screen_pixel(x, y));
    }
    return pixels;
}

}  // namespace

TEST(ServicesText, CentredTextLandsWhereTheCentringRuleSaysForOddAndEvenWidths)
{
    // Centred on x, a text of width w starts at x - w / 2, an odd width's half
    // pixel going left; it starts half the font's height above y.
    struct centred_case {
        int font;
        const char* text;
        int half_height;
    };
    const centred_case cases[] = {
        {font_small, "0", 8},  {font_small, "1", 8},  {font_small, "10", 8},  {font_small, prompt, 8},
        {font_large, "0", 20}, {font_large, "1", 20}, {font_large, "10", 20}, {font_large, "ゲームオーバー", 20},
    };
    fonts_ready();
    // Only an odd width has a half pixel to round, so a set of texts with even widths alone would
    // prove nothing about it.
    bool odd_seen = false, even_seen = false;
    for (const centred_case& c : cases) {
        SCOPED_TRACE(c.text);
        const int handle = c.font == font_small ? small_font : large_font;
        const int width = GetDrawFormatStringWidthToHandle(handle, c.text);
        ASSERT_GT(width, 0);
        (width % 2 ? odd_seen : even_seen) = true;
        ClearDrawScreen();
        draw_text_centered(321, 241, GetColor(255, 255, 255), c.font, c.text);
        const std::vector<std::uint32_t> centred = screen_pixels();
        ClearDrawScreen();
        // Adding 1 before halving sends the odd half pixel left: width 7 starts at 321 - 4 = 317,
        // the same place as width 8.
        draw_text(321 - (width + 1) / 2, 241 - c.half_height, GetColor(255, 255, 255), c.font, c.text);
        // The whole screens must match, so a shift by a single pixel in either direction fails.
        EXPECT_TRUE(screen_pixels() == centred) << "width " << width;
    }
    EXPECT_TRUE(odd_seen && even_seen) << "the texts must give odd and even widths";
}

TEST(ServicesText, TopLeftTextStartsAtItsCorner)
{
    fonts_ready();
    draw_text(265, 241, GetColor(255, 255, 0), font_small, "取得したパーツ数：0");
    lit_box text = lit_pixels(0, 479);
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.left, 265);
    EXPECT_LE(text.left, 270);
    EXPECT_GE(text.top, 241);
    EXPECT_LE(text.top, 246);
    EXPECT_EQ(kit::screen_pixel(text.left, text.top) & 0xff, 0u) << "yellow has no blue";
}

TEST(ServicesText, UnknownFontDrawsNothingAndSaysSoOncePerCall)
{
    fonts_ready();
    // 3 and -1 lie just outside the known fonts, 0 to 2. Every bad call adds its own debug line,
    // so the count goes from 1 to 2.
    draw_text(320, 300, GetColor(255, 255, 255), 3, "abc");
    EXPECT_EQ(kit::debug_lines().size(), 1u);
    draw_text_centered(320, 300, GetColor(255, 255, 255), -1, "abc");
    ASSERT_EQ(kit::debug_lines().size(), 2u);
    for (const std::string& line : kit::debug_lines()) {
        EXPECT_NE(line.find("Text font num error"), std::string::npos) << line;
    }
    EXPECT_TRUE(lit_pixels(250, 350).empty());
}

TEST(ServicesText, EmptyTextDrawsNothingInAnyFont)
{
    fonts_ready();
    // With a known font an empty text is no error: it lights no pixel and adds no debug line.
    for (int font = 0; font < 3; ++font) {
        draw_text(320, 240, GetColor(255, 255, 255), font, "");
        draw_text_centered(320, 240, GetColor(255, 255, 255), font, "");
    }
    EXPECT_TRUE(lit_pixels(0, 479).empty());
    EXPECT_TRUE(kit::debug_lines().empty());
}

TEST(ServicesText, GlyphTextIsCentredCellByCellAndSkipsWideBytes)
{
    fonts_ready();
    // The glyph table is shared, so the old entry is put back once the text is drawn.
    int saved = glyph_images['A'];
    // A solid picture of one cell, 32 by 48, lights its cell to the edges, so the box can be
    // checked exactly.
    glyph_images['A'] = LoadGraph(write_solid_bmp("glyph/a.bmp", 32, 48, 0xffffff).c_str(), FALSE);
    // The literal below is in pieces because a hex escape takes every hex digit that follows, and
    // A is one.
    ASSERT_GT(glyph_images['A'], 0);
    // Three cells wide: from 320 - 48 = 272, the middle byte has no glyph.
    draw_text_centered(320, 240, GetColor(255, 255, 255), font_glyphs,
                       "A\xc3"
                       "A");
    glyph_images['A'] = saved;
    lit_box text = lit_pixels(0, 479);
    // Three cells of 32 from 272 end at 367; 48 rows centred on 240 run from 216 to 263. The outer
    // glyphs alone set these edges.
    EXPECT_EQ(text.left, 272);
    EXPECT_EQ(text.right, 367);
    EXPECT_EQ(text.top, 216);
    EXPECT_EQ(text.bottom, 263);
    // 320 lies in the skipped middle cell, 304 to 335: a byte without a glyph draws nothing but
    // keeps its width.
    EXPECT_EQ(kit::screen_pixel(320, 240), 0u);
    EXPECT_NE(kit::screen_pixel(280, 240), 0u);
}

TEST(ServicesText, GlyphTintIsUndoneAfterTheText)
{
    fonts_ready();
    int saved = glyph_images['B'];
    glyph_images['B'] = LoadGraph(write_solid_bmp("glyph/b.bmp", 32, 48, 0xffffff).c_str(), FALSE);
    draw_text(0, 0, GetColor(255, 0, 0), font_glyphs, "B");
    glyph_images['B'] = saved;
    EXPECT_EQ(kit::screen_pixel(10, 10), 0xff0000u);
    // A tint still in force would show here as a box that is not pure white.
    DrawBox(100, 100, 200, 200, GetColor(255, 255, 255), TRUE);
    EXPECT_EQ(kit::screen_pixel(150, 150), 0xffffffu);
}

TEST(ServicesText, PercentSignsReachTheScreenAsTheyAre)
{
    // Were the text used as a format, "%%" would shrink to one sign and "%s" read garbage.
    fonts_ready();
    struct sign_case {
        const char *one, *two;
    };
    for (const sign_case c : {sign_case{"50%", "50%%"}, sign_case{"%s", "%s%s"}, sign_case{"%d", "%d%n"}}) {
        SCOPED_TRACE(c.two);
        ClearDrawScreen();
        draw_text(100, 100, GetColor(255, 255, 255), font_small, c.one);
        lit_box shorter = lit_pixels(90, 130);
        ClearDrawScreen();
        draw_text(100, 100, GetColor(255, 255, 255), font_small, c.two);
        lit_box longer = lit_pixels(90, 130);
        ASSERT_FALSE(shorter.empty());
        // Read as a format, "50%%" would come out as "50%" and end in the same column as the first
        // text.
        EXPECT_GT(longer.right, shorter.right + 3);
        // The measured width has to grow along with the drawn text.
        EXPECT_GT(GetDrawFormatStringWidthToHandle(small_font, c.two),
                  GetDrawFormatStringWidthToHandle(small_font, c.one));
    }
}

TEST(ServicesTextTable, CountedLinesEndInTheirCount)
{
    struct line_case {
        text_line line;
        int count;
        const char* expected;
    };
    // The count shows only in lines that end in one: 7 leaves the prompt unchanged, while 305 is
    // appended to its line. line_count, which is no line of its own, gives an empty text.
    const line_case cases[] = {
        {line_press_confirm, 7, "Zキーまたは○ボタンを押してください"},
        {line_parts_arrow, 0, "Parts"},
        {line_parts_left, 0, "残りパーツ数：0"},
        {line_parts_in_hand, 12, "取得したパーツ数：12"},
        {line_parts_at_the_end, 305, "獲得したパーツ数：305"},
        {line_count, 1, ""},
    };
    for (const line_case& c : cases) EXPECT_EQ(line_text(c.line, c.count), c.expected) << c.line;
}

TEST(ServicesTextTable, DrawnCharactersAreEveryCharacterOfTheTableOnce)
{
    const std::string all = drawn_characters();
    for (const char* character : {"Z", "く", "○", "P", "残", "：", "獲", "0", "9"})
        EXPECT_NE(all.find(character), std::string::npos) << character;
    for (const char* character : {"a", "パ", "ー"}) {  // in one row; in three rows
        // A second hit after the first would mean that a character used in several places was
        // listed again.
        const std::size_t first = all.find(character);
        ASSERT_NE(first, std::string::npos) << character;
        EXPECT_EQ(all.find(character, first + 1), std::string::npos) << character;
    }
    EXPECT_EQ(all.find("漢"), std::string::npos);
    EXPECT_EQ(all.find("x"), std::string::npos);
}

TEST(ServicesTextTable, TextOutsideTheTableIsLoggedOnce)
{
    fonts_ready();
    // Counts the log lines that hold both the message and this text, so messages about other texts
    // do not disturb the result.
    auto said = [] {
        int lines = 0;
        for (const std::string& line : kit::log_lines())
            lines += line.find("outside the game's text table") != std::string::npos &&
                     line.find("漢字42") != std::string::npos;
        return lines;
    };
    // The log is never cleared here, so only the growth from this point on is checked.
    const int before = said();
    // A table line with its count filled in still belongs to the table and must log nothing.
    draw_text(10, 10, GetColor(255, 255, 255), font_small, line_text(line_parts_left, 42));
    EXPECT_EQ(said(), before);
    draw_text(10, 10, GetColor(255, 255, 255), font_small, "漢字42");
    draw_text_centered(320, 10, GetColor(255, 255, 255), font_small, "漢字42");
    // Two calls with the same text, one of them centred, add a single line.
    EXPECT_EQ(said(), before + 1);
}
