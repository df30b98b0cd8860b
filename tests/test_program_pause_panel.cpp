// The game's paused screen, drawn by the painter it gives the kit: the last
// frame at half its light, the panel in the screens' palette, its words centred.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "kit/kit.h"
#include "program/pause_panel.h"
#include "services/palette.h"
#include "services/screen.h"
#include "test_support.h"

namespace {

constexpr int panel_left = (screen_width - 360) / 2, panel_top = (screen_height - 112) / 2;

int channel(std::uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xff); }

// True when the pixel is within `slack` of `expected` in each channel.
bool near_colour(std::uint32_t seen, std::uint32_t expected, int slack)
{
    for (int shift : {0, 8, 16})
        if (std::abs(channel(seen, shift) - channel(expected, shift)) > slack) return false;
    return true;
}

// Counts the pixels of a band of rows inside the panel that are the text's colour.
int pixels_of(std::uint32_t colour, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = panel_left + 4; x < panel_left + 356; ++x)
            count += near_colour(kit::screen_pixel(x, y), colour, 24);
    return count;
}

}  // namespace

TEST(ProgramPausePanel, DimsTheLastFrameAndDrawsThePanelInThePalette)
{
    ensure_headless_kit();
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawBox(0, 0, screen_width, screen_height, GetColor(200, 100, 40), TRUE);
    paint_pause_panel();

    // Half of the light: 128 of 255 is taken away.
    const std::uint32_t corner = kit::screen_pixel(5, 5);
    EXPECT_TRUE(near_colour(corner, GetColor(100, 50, 20), 1)) << std::hex << corner;
    EXPECT_EQ(kit::screen_pixel(panel_left, panel_top), palette::ice) << "the edge";
    EXPECT_EQ(kit::screen_pixel(panel_left + 359, panel_top + 111), palette::ice) << "the far corner of the edge";
    EXPECT_EQ(kit::screen_pixel(panel_left + 3, panel_top + 3), palette::night) << "inside the edge";
    EXPECT_NE(kit::screen_pixel(panel_left - 1, panel_top), palette::ice) << "the panel is 360 wide";
    EXPECT_GT(pixels_of(palette::white, panel_top + 14, panel_top + 50), 50) << "the heading, in white";
    EXPECT_GT(pixels_of(palette::ice, panel_top + 52, panel_top + 100), 50) << "the keys' lines, in ice";
}

// The names the game draws with hold the values the screens' palette gives them.
TEST(ProgramPausePanel, ThePalettesNamesMatchAssetsPalette)
{
    std::ifstream file(std::string(TORLUNE_SOURCE_DIR) + "/assets/screens/palette.txt");
    ASSERT_TRUE(file) << "cannot read assets/screens/palette.txt";
    std::map<std::string, unsigned int> listed;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string name, hex;
        if (line.empty() || line[0] == '#' || !(words >> name >> hex) || hex.size() != 7) continue;
        listed[name] = static_cast<unsigned int>(std::stoul(hex.substr(1), nullptr, 16));
    }
    const std::pair<const char*, unsigned int> used[] = {
        {"night", palette::night}, {"ice", palette::ice}, {"white", palette::white}};
    for (const auto& [name, value] : used) {
        SCOPED_TRACE(name);
        ASSERT_EQ(listed.count(name), 1u);
        EXPECT_EQ(listed[name], value);
    }
}
