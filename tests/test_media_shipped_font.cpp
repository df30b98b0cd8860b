// The font shipped for Windows and the browser (the build's torlune-text.ttf)
// holds only the characters the game draws: every text the game can draw must
// come out of the kit's text drawing the same, pixel for pixel, as with the
// whole IPAGothic it was cut from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "program/pause_panel.h"
#include "services/text.h"
#include "test_support.h"

namespace {

struct shape {
    const char* name;
    font_shape size_and_weight;
};

// The faces the game makes: its two fonts and the debug log's.
const shape shapes[] = {
    {"large", large_font_shape},
    {"small (bold)", small_font_shape},
    {"debug log", {kit::debug_text_size, 1}},
};

constexpr int highest_count_checked = 199;  // every pair of digits, and three-digit counts
constexpr std::size_t debug_piece = 12;     // characters per piece, so that each fits on the screen

// Every text the game can draw: the table's rows (the counted ones with each
// count up to highest_count_checked) and the debug log's characters, in pieces.
std::vector<std::string> drawable_texts()
{
    std::vector<std::string> texts;
    for (const text_row& row : text_rows) {
        if (!row.counted) texts.push_back(line_text(row.line));
        for (int count = 0; row.counted && count <= highest_count_checked; ++count)
            texts.push_back(line_text(row.line, count));
    }
    const std::string debug = kit::debug_text_characters();
    for (std::size_t at = 0; at < debug.size(); at += debug_piece) texts.push_back(debug.substr(at, debug_piece));
    return texts;
}

struct drawing {
    int width = 0;
    std::vector<std::uint32_t> pixels;  // the top left of the screen, row by row
    bool lit = false;
    bool operator==(const drawing&) const = default;
};

drawing draw(int font, const std::string& text, int size)
{
    const int height = 2 * size;
    drawing result;
    ClearDrawScreen();
    result.width = GetDrawFormatStringWidthToHandle(font, text.c_str());
    DrawFormatStringToHandle(0, 0, GetColor(255, 255, 255), font, text.c_str());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 640; ++x) {
            result.pixels.push_back(kit::screen_pixel(x, y));
            result.lit = result.lit || result.pixels.back() != 0;
        }
    return result;
}

class MediaShippedFont : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        ASSERT_TRUE(std::filesystem::exists(full_font)) << full_font;
        ASSERT_TRUE(std::filesystem::exists(cut_font)) << cut_font << " (built by tools/font_subset)";
    }
    const std::string full_font = TORLUNE_FULL_FONT;
    const std::string cut_font = (std::filesystem::path(TORLUNE_GAME_DIR) / kit::shipped_font_file).string();
};

TEST_F(MediaShippedFont, DrawsEveryTextOfTheGameAsTheWholeFontDoes)
{
    const std::vector<std::string> texts = drawable_texts();
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const font_shape f = s.size_and_weight;
        const int whole = kit::create_font_from_file(full_font, f.size, f.thickness);
        const int cut = kit::create_font_from_file(cut_font, f.size, f.thickness);
        ASSERT_GT(whole, 0);
        ASSERT_GT(cut, 0);
        for (const std::string& text : texts) {
            const drawing expected = draw(whole, text, f.size);
            ASSERT_TRUE(expected.lit) << text;
            ASSERT_TRUE(draw(cut, text, f.size) == expected) << text;
        }
    }
}

// The pause panel's words, drawn by the game's own painter at their own sizes.
TEST_F(MediaShippedFont, DrawsThePausePanelAsTheWholeFontDoes)
{
    for (const pause_panel_line& line : pause_panel_lines()) {
        SCOPED_TRACE(line.text);
        const int whole = kit::create_font_from_file(full_font, line.size, -1);
        const int cut = kit::create_font_from_file(cut_font, line.size, -1);
        ASSERT_GT(whole, 0);
        ASSERT_GT(cut, 0);
        const drawing expected = draw(whole, line.text, line.size);
        ASSERT_TRUE(expected.lit);
        ASSERT_TRUE(draw(cut, line.text, line.size) == expected);
    }
}

TEST_F(MediaShippedFont, LacksWhatTheGameNeverDraws)
{
    // A kanji of no text of the game: the comparison above could tell it apart.
    const std::string absent = "漢";
    ASSERT_EQ(drawn_characters().find(absent), std::string::npos);
    const font_shape f = small_font_shape;
    const int whole = kit::create_font_from_file(full_font, f.size, f.thickness);
    const int cut = kit::create_font_from_file(cut_font, f.size, f.thickness);
    EXPECT_FALSE(draw(cut, absent, f.size) == draw(whole, absent, f.size));
    EXPECT_LT(std::filesystem::file_size(cut_font), std::filesystem::file_size(full_font) / 100);
}

}  // namespace
