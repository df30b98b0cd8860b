// The count of parts left, drawn over the play: where it stands and its colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "kit/kit.h"
#include "player/player.h"
#include "test_maps.h"
#include "test_program_frames.h"
#include "test_support.h"
#include "world/world.h"
#include "world/world_drawing.h"

TEST(WorldHudText, ThePartsLeftStandInBlackFrom10By50)
{
    program_test::test_game();  // the fonts
    current_world = std::make_unique<world>(open_floor(12, 12), 0);
    player = player_record{};
    current_world->parts_left = 7;
    constexpr std::uint32_t white = 0xffffff;
    DrawBox(0, 0, 640, 480, white, TRUE);
    draw_world();
    const ink_box ink = find_ink(0, 30, 320, 90, [](std::uint32_t p) { return p != white; });
    ASSERT_GT(ink.count, 20);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 13);
    EXPECT_GE(ink.top, 50);
    EXPECT_LE(ink.top, 54);
    EXPECT_GT(find_ink(0, 30, 320, 90, [](std::uint32_t p) { return p == 0; }).count, 0) << "no pixel in black";
    current_world.reset();
    ScreenFlip();
}
