// Where the scenes' own texts stand and in what colour: the title's prompt and
// the stage select's count of parts in hand (their pictures are missing here,
// so the texts stand on black).
#include <gtest/gtest.h>

#include <cstdint>

#include "item/item.h"
#include "test_program_frames.h"
#include "test_support.h"

using namespace program_test;

namespace {

int red_of(std::uint32_t p) { return static_cast<int>(p >> 16 & 0xff); }
int green_of(std::uint32_t p) { return static_cast<int>(p >> 8 & 0xff); }
int blue_of(std::uint32_t p) { return static_cast<int>(p & 0xff); }

}  // namespace

TEST(ProgramScreenTexts, TheTitlesPromptStandsCentredOn320By300InOrange)
{
    game& g = game_in_scene(scene_title, 100);  // long after its fade
    g.run_frame();
    // The letters' full-strength pixels are (255, 100, 0); their edges the same, darker.
    const ink_box orange = find_ink(0, 240, 640, 360, [](std::uint32_t p) { return red_of(p) > 128; });
    ASSERT_GT(orange.count, 50);
    EXPECT_NEAR((orange.top + orange.bottom) / 2.0, 300, 2.0);
    EXPECT_NEAR((orange.left + orange.right) / 2.0, 320, 2.0);
    const ink_box strongest = find_ink(0, 240, 640, 360, [](std::uint32_t p) { return p == 0xff6400u; });
    EXPECT_GT(strongest.count, 0) << "no pixel of the prompt in (255, 100, 0)";
    ScreenFlip();
}

TEST(ProgramScreenTexts, TheStageSelectsPartsCountStandsAt265By241InYellow)
{
    game& g = game_in_scene(scene_stage_select, 5);
    progress = 0;
    select_cursor = 0;
    parts_collected = 3;
    g.run_frame();
    const ink_box lit = find_ink(200, 200, 500, 300, [](std::uint32_t p) { return p != 0; });
    ASSERT_GT(lit.count, 20);
    EXPECT_GE(lit.left, 265);
    EXPECT_LE(lit.left, 268);
    EXPECT_GE(lit.top, 241);
    EXPECT_LE(lit.top, 245);
    // Yellow at every strength: red and green alike, no blue.
    const ink_box other = find_ink(
        200, 200, 500, 300, [](std::uint32_t p) { return p != 0 && (red_of(p) != green_of(p) || blue_of(p) != 0); });
    EXPECT_EQ(other.count, 0) << "a pixel of the count not in yellow at (" << other.left << ", " << other.top << ")";
    EXPECT_GT(find_ink(200, 200, 500, 300, [](std::uint32_t p) { return p == 0xffff00u; }).count, 0);
    ScreenFlip();
}
