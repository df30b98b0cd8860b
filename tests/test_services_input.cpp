#include <gtest/gtest.h>

#include "test_program_frames.h"

using namespace program_test;

namespace {

void sample(const held_input& input)
{
    hold(input);
    update_input();
}

}  // namespace

TEST(ServicesInput, KeyDownOnTheFirstFrameIsJustPressed)
{
    ensure_headless_kit();
    forget_input();
    sample({.keys = {key_code_z}});
    EXPECT_NE(key_down[key_code_z], 0);
    // The held count covers the frames before this one, so a fresh press is a set down flag with a
    // count of 0.
    EXPECT_EQ(key_held[key_code_z], 0);
    EXPECT_TRUE(key_just_pressed(key_code_z));
    EXPECT_TRUE(confirm_pressed());
    EXPECT_FALSE(key_just_pressed(key_code_x));
}

TEST(ServicesInput, OneFramePressCountsOneThenZero)
{
    ensure_headless_kit();
    forget_input();
    sample({.keys = {key_code_up}});
    EXPECT_TRUE(key_just_pressed(key_code_up));
    sample({});
    EXPECT_EQ(key_down[key_code_up], 0);
    // The release frame still shows the one earlier frame; only the next update clears the count.
    EXPECT_EQ(key_held[key_code_up], 1);
    EXPECT_FALSE(key_just_pressed(key_code_up));
    sample({});
    EXPECT_EQ(key_held[key_code_up], 0);
}

TEST(ServicesInput, HeldInputsCountUpAndAreJustPressedOnce)
{
    ensure_headless_kit();
    forget_input();
    int presses = 0;
    for (int frame = 0; frame < 5; ++frame) {
        sample({.keys = {key_code_z}, .buttons = {3}, .hat = 0});
        EXPECT_EQ(key_held[key_code_z], frame);
        EXPECT_EQ(pad_held[3], frame);
        EXPECT_EQ(pov_held[hat_up], frame);
        // Z and button 3 both confirm, yet going down together and staying down must give one
        // press over all five frames.
        presses += confirm_pressed() ? 1 : 0;
        EXPECT_EQ(pov_just_pressed(hat_up), frame == 0);
    }
    EXPECT_EQ(presses, 1);
}

TEST(ServicesInput, ResettingTheCountersZeroesEveryHoldCounterAndTheStick)
{
    ensure_headless_kit();
    forget_input();
    for (int frame = 0; frame < 3; ++frame) sample({.keys = {key_code_z}, .buttons = {3}, .hat = 9000});
    ASSERT_EQ(key_held[key_code_z], 2);
    ASSERT_EQ(pad_held[3], 2);
    ASSERT_EQ(pov_held[hat_right], 2);
    stick_x = 400;
    reset_input_counters();
    EXPECT_EQ(key_held[key_code_z], 0);
    EXPECT_EQ(pad_held[3], 0);
    EXPECT_EQ(pov_held[hat_right], 0);
    EXPECT_EQ(stick_x, 0);
}

TEST(ServicesInput, PadButtonThreeConfirmsAndOthersDoNot)
{
    ensure_headless_kit();
    forget_input();
    sample({.buttons = {1, 2}});
    EXPECT_TRUE(pad_just_pressed(1));
    EXPECT_TRUE(pad_just_pressed(2));
    EXPECT_FALSE(confirm_pressed());
    sample({.buttons = {3}});
    EXPECT_TRUE(confirm_pressed());
}

TEST(ServicesInput, HatAnglesLightTheirDirections)
{
    ensure_headless_kit();
    struct hat_case {
        int angle;
        bool up, right, down, left;
    };
    // Angles are in hundredths of a degree. Neighbours share their diagonal: 4499 is up alone,
    // 4500 up and right. Just below the full circle, 35999 lights up and left, while 0 lights up
    // alone.
    const hat_case cases[] = {
        {0, true, false, false, false},    {4499, true, false, false, false},  {4500, true, true, false, false},
        {9000, false, true, false, false}, {13500, false, true, true, false},  {18000, false, false, true, false},
        {22500, false, false, true, true}, {27000, false, false, false, true}, {31500, true, false, false, true},
        {35999, true, false, false, true}, {-1, false, false, false, false},   {36000, false, false, false, false},
    };
    for (const hat_case& c : cases) {
        forget_input();
        sample({.hat = c.angle});
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(pov_down[hat_up] != 0, c.up);
        EXPECT_EQ(pov_down[hat_right] != 0, c.right);
        EXPECT_EQ(pov_down[hat_down] != 0, c.down);
        EXPECT_EQ(pov_down[hat_left] != 0, c.left);
    }
}

TEST(ServicesInput, NoPadPressesNothing)
{
    ensure_headless_kit();
    forget_input();
    for (int frame = 0; frame < 3; ++frame) {
        // An empty input must leave the hat unlit, although angle 0 would mean up.
        sample({});
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(pad_down[i], 0);
            EXPECT_FALSE(pad_just_pressed(i));
        }
        for (int d = 0; d < 4; ++d) EXPECT_EQ(pov_down[d], 0);
        EXPECT_EQ(stick_x, 0);
    }
    EXPECT_FALSE(confirm_pressed());
}

TEST(ServicesInput, StickFollowsThePadAxis)
{
    ensure_headless_kit();
    forget_input();
    DINPUT_JOYSTATE pad;
    pad.X = -730;
    unsigned char keys[256] = {};
    kit::set_scripted_input(keys, pad);
    update_input();
    EXPECT_EQ(stick_x, -730);
}

TEST(ServicesInput, HoldingZThroughASceneChangeDoesNotConfirmAgain)
{
    // The title leads to the story; on a control page the story would turn
    // the page on a fresh press of Z.
    game& g = game_in_scene(scene_title);
    page = 4;
    hold({.keys = {key_code_z}});
    run_frames(g);
    ASSERT_EQ(g.scene, scene_story);
    run_frames(g, 3);
    EXPECT_EQ(page, 4);
    // One update with Z up ends the old hold, so the next Z is fresh and turns page 4 to 5.
    release_all();
    run_frames(g);
    hold({.keys = {key_code_z}});
    run_frames(g);
    EXPECT_EQ(page, 5);
}
