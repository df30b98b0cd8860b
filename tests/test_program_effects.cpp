#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "test_program_frames.h"

using namespace program_test;

namespace {

// A white screen, so a fade's darkness shows in the pixel's level.
void white_screen()
{
    ClearDrawScreen();
    DrawBox(0, 0, 640, 480, GetColor(255, 255, 255), TRUE);
}

// Black over white leaves grey, so the lowest channel alone tells the brightness.
int level_at_centre() { return kit::screen_pixel(320, 240) & 0xff; }

void start_kit_without_fades()
{
    ensure_headless_kit();
    kit::clear_debug_lines();
    effects.clear();
}

}  // namespace

TEST(ProgramEffects, FadeOpacityByFrame)
{
    start_kit_without_fades();
    struct fade_case {
        int frame;
        int opacity;  // before the kit's clamp
        bool goes_on;
    };
    // The values match 255 - frame * 255 / 120 in whole numbers: frame 60 gives 255 - 127 = 128,
    // and frame 121 gives 255 - 257 = -2, the first value below zero and the end of the fade.
    const fade_case cases[] = {
        {0, 255, true}, {1, 253, true}, {60, 128, true}, {119, 3, true}, {120, 0, true}, {121, -2, false},
    };
    for (const fade_case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(fade_in_opacity(c.frame), c.opacity);
        effects.clear();
        push_effect(0, 0, 640, 480);
        effects.front().frame = c.frame;
        white_screen();
        run_effects();
        int shown = c.opacity < 0 ? 0 : c.opacity;
        EXPECT_NEAR(level_at_centre(), 255 - shown, 1);
        EXPECT_EQ(effects.front().active != 0, c.goes_on);
        EXPECT_EQ(effects.front().frame, c.frame + 1);
    }
}

TEST(ProgramEffects, FinishedFadeIsRemovedOneRunLater)
{
    start_kit_without_fades();
    push_effect(0, 0, 640, 480);
    int runs = 0;
    // The limit of 200 keeps the test from hanging if a fade never ends.
    while (!effects.empty() && runs < 200) {
        white_screen();
        run_effects();
        ++runs;
    }
    // Frames 0 to 121 are drawn, the record goes on the run after.
    EXPECT_EQ(runs, 123);
}

TEST(ProgramEffects, FadePushedAndRunInTheSameFrameIsOpaque)
{
    start_kit_without_fades();
    white_screen();
    push_effect(0, 0, 640, 480);
    run_effects();
    EXPECT_EQ(kit::screen_pixel(320, 240), 0u);
    EXPECT_EQ(kit::screen_pixel(639, 479), 0u);
}

TEST(ProgramEffects, TwoFadesDarkenMoreThanEitherAloneOldestFirst)
{
    start_kit_without_fades();
    push_effect(0, 0, 640, 480);
    push_effect(0, 0, 640, 480);
    effects.front().frame = 60;  // half transparent
    effects.back().frame = 90;   // a quarter opaque

    std::vector<int> alone;
    for (const effect& e : effects) {
        white_screen();
        fade_in(e.frame, 0, 0, 640, 480);
        alone.push_back(level_at_centre());
    }
    ASSERT_EQ(alone.size(), 2u);
    white_screen();
    run_effects();
    int both = level_at_centre();
    EXPECT_LT(both, alone[0] - 20);
    EXPECT_LT(both, alone[1] - 20);
    EXPECT_NEAR(both, alone[0] * alone[1] / 255.0, 3);
    EXPECT_EQ(effects.front().frame, 61);
    EXPECT_EQ(effects.back().frame, 91);
}

TEST(ProgramEffects, FadeCoversOnlyItsRectangle)
{
    start_kit_without_fades();
    white_screen();
    push_effect(100, 100, 200.9f, 200);
    run_effects();
    EXPECT_EQ(kit::screen_pixel(150, 150), 0u);
    EXPECT_EQ(kit::screen_pixel(99, 150) & 0xff, 255u);
    EXPECT_EQ(kit::screen_pixel(201, 150) & 0xff, 255u);
}

TEST(ProgramEffects, ResettingTheProgramStateEmptiesEffectsAndMusic)
{
    start_kit_without_fades();
    push_effect(0, 0, 640, 480);
    // A made-up handle in a later slot shows that the reset goes beyond the first entry. The idle
    // value is -1 because 0 is a real track index.
    music_tracks[3].handle = 42;
    current_track = 3;
    reset_program_state();
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(music_tracks[3].handle, 0);
    EXPECT_EQ(current_track, -1);
}

namespace {

// Which effect's callback ran, in order: the rectangle's left edge names it.
std::vector<int> drawn_lefts;
bool record_left(int frame, float x1, float, float, float)
{
    drawn_lefts.push_back(static_cast<int>(x1));
    // Goes on at frame 0 and says done from frame 1.
    return frame < 1;
}

}  // namespace

TEST(ProgramEffects, EffectsRunOldestFirstAndAFinishedOneStaysForOneMoreRun)
{
    start_kit_without_fades();
    drawn_lefts.clear();
    push_effect(1, 0, 640, 480);
    push_effect(2, 0, 640, 480);
    push_effect(3, 0, 640, 480);
    for (effect& e : effects) e.callback = record_left;
    effects.back().frame = 1;  // the newest one is done after this run

    run_effects();
    EXPECT_EQ(drawn_lefts, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(effects.size(), 3u) << "a record that said done is still listed";
    EXPECT_EQ(effects.back().active, 0);

    drawn_lefts.clear();
    run_effects();
    EXPECT_EQ(drawn_lefts, (std::vector<int>{1, 2})) << "the finished one is not called again";
    // The first two were called with frame 1 in this run and said done, so they are still listed
    // until the next run.
    EXPECT_EQ(effects.size(), 2u);
}
