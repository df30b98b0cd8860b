// The player in a stage: running, rising, the map clamps, shooting and the
// shoot strip's pace, the air gauge; driven through the real input sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "kit/kit.h"
#include "player/bullet.h"
#include "player/player.h"
#include "services/input.h"
#include "services/sound_effects.h"
#include "test_enemy_arena.h"
#include "test_maps.h"
#include "test_program_frames.h"
#include "test_support.h"
#include "world/world.h"

using enum player_state;

namespace {

// What the kit reports from the next sample on: keys and pad buttons down, and the stick.
void hold_keys(std::initializer_list<int> keys, int stick = 0, std::initializer_list<int> buttons = {})
{
    unsigned char down[256] = {};
    for (int key : keys) down[key] = 1;
    DINPUT_JOYSTATE pad;
    pad.X = stick;
    for (int button : buttons) pad.Buttons[button] = 0x80;
    kit::set_scripted_input(down, pad);
}

class PlayerMoves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        program_test::forget_input();
        current_world = std::make_unique<world>(walled_room(columns, rows), 0);
        reset_player(5, 5);
        player.x = 320;
        player.y = 352;
        saved_shoot_sound = sound_effect_handles[sound_shot];
        saved_jump_sound = sound_effect_handles[sound_jump];
        sound_effect_handles[sound_shot] =
            LoadSoundMem(program_test::write_silent_wav("player/shoot.wav").c_str(), 3, -1);
        sound_effect_handles[sound_jump] =
            LoadSoundMem(program_test::write_silent_wav("player/jump.wav").c_str(), 3, -1);
        ScreenFlip();  // start from a frame without sound events
    }
    void TearDown() override
    {
        program_test::forget_input();
        sound_effect_handles[sound_shot] = saved_shoot_sound;
        sound_effect_handles[sound_jump] = saved_jump_sound;
        player_bullets.clear();
        current_world.reset();
    }

    // One frame of the player as the world runs it: sample, then update.
    void frame(std::initializer_list<int> keys, int stick = 0, std::initializer_list<int> buttons = {})
    {
        hold_keys(keys, stick, buttons);
        update_input();
        update_player(columns - 1, rows - 1);
    }

    int plays(const char* suffix) const
    {
        int count = 0;
        for (const std::string& file : kit::sounds_played_this_frame()) {
            count += file.ends_with(suffix);
        }
        return count;
    }

    static constexpr int columns = 12, rows = 12;
    int saved_shoot_sound = 0, saved_jump_sound = 0;
};

TEST_F(PlayerMoves, HoldingJumpTenFramesFromRestRisesFasterEachFrameAndCostsTenAir)
{
    float last_y = player.y;
    for (int i = 1; i <= 10; ++i) {
        frame({key_code_x});
        SCOPED_TRACE(i);
        // Gravity first, then the rise cancels any fall and lifts by 0.2.
        EXPECT_NEAR(player.vy, -0.1 - 0.1 * i, 1e-5);
        EXPECT_LT(player.y, last_y);
        last_y = player.y;
        EXPECT_EQ(player.state, jump);
        EXPECT_EQ(plays("player/jump.wav"), i == 1 ? 1 : 0) << "the sound only on the press";
        ScreenFlip();
    }
    EXPECT_NEAR(player.vy, -1.1, 1e-5);
    EXPECT_EQ(player.air, 990);

    frame({});  // letting go ends the jump strip
    EXPECT_EQ(player.state, walk);
    EXPECT_NEAR(player.vy, -1.0, 1e-5);
}

TEST_F(PlayerMoves, JumpWhileFallingFastStopsTheFallAndDownStillWins)
{
    player.vy = 7;
    frame({key_code_x});
    EXPECT_NEAR(player.vy, -0.2, 1e-6);
    frame({key_code_x, key_code_down});
    EXPECT_FLOAT_EQ(player.vy, 10);
    EXPECT_EQ(player.state, jump);
    EXPECT_EQ(player.air, 998);
}

TEST_F(PlayerMoves, PadButtonsDiveRiseAndShootAndUnlimitedAirKeepsTheTankFull)
{
    struct button_case {
        const char* what;
        std::initializer_list<int> keys;
        std::initializer_list<int> buttons;
        bool unlimited;
        int frames;
        float vy_after;
        int air_after;
        std::size_t shots;
        player_state state_after;
    };
    // The pad's buttons by the kit's numbering: 1 dives, 2 rises, 3 shoots.
    const button_case cases[] = {
        {"button 1 dives", {}, {1}, false, 1, 10, 1000, 0, idle},
        {"button 1 with Down dives twice as fast", {key_code_down}, {1}, false, 1, 20, 1000, 0, idle},
        {"button 2 rises and costs air", {}, {2}, false, 10, -1.1f, 990, 0, jump},
        {"button 3 shoots after the fall's step", {}, {3}, false, 1, 0.1f, 995, 1, shoot},
        {"rising on X with unlimited air leaves the tank full", {key_code_x}, {}, true, 30, -3.1f, 1000, 0, jump},
        {"rising on button 2 with unlimited air likewise", {}, {2}, true, 30, -3.1f, 1000, 0, jump},
    };
    for (const button_case& c : cases) {
        SCOPED_TRACE(c.what);
        program_test::forget_input();
        player_bullets.clear();
        player.x = 320;
        player.y = 352;
        player.vy = 0;
        player.air = full_air;
        player.state = idle;
        player.infinite_air = c.unlimited;
        for (int f = 0; f < c.frames; ++f) frame(c.keys, 0, c.buttons);
        EXPECT_NEAR(player.vy, c.vy_after, 1e-5);
        EXPECT_EQ(player.air, c.air_after);
        EXPECT_EQ(player_bullets.size(), c.shots);
        EXPECT_EQ(player.state, c.state_after);
    }
}

TEST_F(PlayerMoves, ArrowsAndStickMoveAndTurnTheFigure)
{
    struct move_case {
        const char* what;
        std::initializer_list<int> keys;
        int stick;
        int facing_before;
        float dx;
        int facing_after;
        player_state state_after;
    };
    const move_case cases[] = {
        {"left and right together cancel", {key_code_left, key_code_right}, 0, -1, 0, -1, idle},
        {"the stick still moves with both arrows", {key_code_left, key_code_right}, 800, -1, 4, 1, walk},
        {"a full stick left", {}, -1000, 1, -5, -1, walk},
        {"199 is below the divisor", {}, 199, -1, 0, -1, idle},
        {"-199 likewise", {}, -199, 1, 0, 1, idle},
        {"right arrow", {key_code_right}, 0, -1, 4, 1, walk},
        {"left arrow", {key_code_left}, 0, 1, -4, -1, walk},
        {"right arrow against a full left stick", {key_code_right}, -1000, 1, -1, -1, walk},
        {"left arrow with a small push right", {key_code_left}, 200, 1, -3, -1, walk},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(c.what);
        program_test::forget_input();
        player.x = 320;
        player.vy = 0;
        player.state = idle;
        player.facing = c.facing_before;
        frame(c.keys, c.stick);
        EXPECT_FLOAT_EQ(player.x, 320 + c.dx);
        EXPECT_EQ(player.facing, c.facing_after);
        EXPECT_EQ(player.state, c.state_after);
    }
}

TEST_F(PlayerMoves, MovingKeepsTheShootStripsAndEndsTheJumpStrip)
{
    const player_state before[] = {idle, walk, jump, shoot, air_shoot};
    const player_state after[] = {walk, walk, walk, shoot, air_shoot};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(static_cast<int>(before[i]));
        program_test::forget_input();
        player.state = before[i];
        frame({key_code_right});
        EXPECT_EQ(player.state, after[i]);
    }
}

TEST_F(PlayerMoves, TheClampsKeepTheBoxACellAwayFromEveryEdge)
{
    struct clamp_case {
        float x, y;
        int max_column, max_row;
        float x_after, y_after;
    };
    // Gravity adds 0.1 to y before the clamp.
    const clamp_case cases[] = {
        {50, 300, 11, 11, 96, 300.1f},
        {300, 20, 11, 11, 300, 96},
        {700, 300, 11, 11, 672, 300.1f},
        {300, 900, 11, 11, 300, 672},
        {96, 96.0f, 11, 11, 96, 96.1f},
        {672, 671.9f, 11, 11, 672, 672},
        // On a map too small for both limits the upper ones win.
        {50, 50, 1, 1, 32, 32},
    };
    for (const clamp_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        player.x = c.x;
        player.y = c.y;
        player.vy = 0;
        hold_keys({});
        update_input();
        update_player(c.max_column, c.max_row);
        EXPECT_FLOAT_EQ(player.x, c.x_after);
        EXPECT_FLOAT_EQ(player.y, c.y_after);
    }
}

TEST_F(PlayerMoves, MTogglesUnlimitedAirOncePerPress)
{
    frame({key_code_m});
    EXPECT_TRUE(player.infinite_air);
    frame({key_code_m});
    frame({key_code_m});
    EXPECT_TRUE(player.infinite_air) << "holding M does not flip it again";
    frame({});
    frame({key_code_m});
    EXPECT_FALSE(player.infinite_air);
}

TEST_F(PlayerMoves, AShotCostsFiveAirPlaysItsSoundAndLeavesFromTheCentre)
{
    player.facing = -1;
    frame({key_code_z});
    ASSERT_EQ(player_bullets.size(), 1u);
    const bullet& shot = player_bullets.front();
    EXPECT_FLOAT_EQ(shot.x, 320);
    EXPECT_FLOAT_EQ(shot.y, 352) << "fired before this frame's fall is applied";
    EXPECT_EQ(shot.angle, 3.1415927f);
    EXPECT_EQ(shot.kind, player_bullet);
    EXPECT_EQ(player.air, 995);
    EXPECT_EQ(plays("player/shoot.wav"), 1);
    EXPECT_EQ(player.state, shoot);
    ScreenFlip();

    player.state = idle;  // only the held key stands in the way now
    frame({key_code_z});
    EXPECT_EQ(player_bullets.size(), 1u);
    EXPECT_EQ(plays("player/shoot.wav"), 0);
}

TEST_F(PlayerMoves, FastVerticalMotionShootsFromTheAirStripAndUnlimitedAirPaysNothing)
{
    struct shot_case {
        float vy;
        bool infinite;
        player_state state;
        int air;
    };
    const shot_case cases[] = {
        {0.0f, false, shoot, 995},       {0.2f, false, shoot, 995},
        {-0.2f, false, shoot, 995},      {std::nextafter(0.2f, 1.0f), false, air_shoot, 995},
        {-0.25f, false, air_shoot, 995}, {3.0f, true, air_shoot, 1000},
        {0.0f, true, shoot, 1000},
    };
    for (const shot_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vy << (c.infinite ? " unlimited" : ""));
        player_bullets.clear();
        player.state = idle;
        player.air = 1000;
        player.vy = c.vy;
        player.infinite_air = c.infinite;
        player.facing = 1;
        player_shoot();
        ASSERT_EQ(player_bullets.size(), 1u);
        EXPECT_EQ(player_bullets.front().angle, 0.0f);
        EXPECT_EQ(player.state, c.state);
        EXPECT_EQ(player.air, c.air);
    }
}

TEST_F(PlayerMoves, TheShootStripPacesTheFire)
{
    // The trigger is pulled every frame; only the end of the strip frees it.
    std::vector<int> fired_on;
    for (int f = 0; f < 60; ++f) {
        std::size_t before = player_bullets.size();
        player_shoot();
        if (player_bullets.size() > before) fired_on.push_back(f);
        draw_player();
    }
    EXPECT_EQ(fired_on, (std::vector<int>{0, 24, 48}));
    EXPECT_EQ(player.air, 1000 - 3 * 5);

    // A shot that starts at tick 19 shows only its last two pictures.
    player.state = idle;
    player.anim_tick = 19;
    player_shoot();
    int draws = 0;
    while (player.state == shoot && draws < 30) {
        draw_player();
        ++draws;
    }
    EXPECT_EQ(draws, 5);
    EXPECT_EQ(player.anim_tick, 0);
}

// The right end of the gauge bar, read back from the screen: the last lit
// pixel of the bar's row is one left of it.
int lit_bar_end()
{
    int last = -1;
    for (int x = 0; x < 640; ++x) {
        if (kit::screen_pixel(x, 23) == 0xc8c8ffu) last = x;
    }
    return last;
}

TEST_F(PlayerMoves, TheGaugeBarEndsWhereTheAirSays)
{
    const int saved_gauge = gauge_image;
    gauge_image = -1;  // leave the bar bare
    struct gauge_case {
        int air, right_end;
    };
    const gauge_case cases[] = {{1, 21}, {2, 22}, {500, 317}, {1000, 613}};
    for (const gauge_case& c : cases) {
        SCOPED_TRACE(c.air);
        EXPECT_EQ(gauge_bar_right(c.air), c.right_end);
        player.air = c.air;
        ClearDrawScreen();
        draw_player();
        int expected_last = c.right_end > 21 ? c.right_end - 1 : -1;
        EXPECT_EQ(lit_bar_end(), expected_last);
        if (expected_last > 21) {
            EXPECT_EQ(kit::screen_pixel(21, 18), 0xc8c8ffu);
            EXPECT_EQ(kit::screen_pixel(21, 29), 0u);
        }
    }

    gauge_image = red_picture(16);
    for (int air : {0, -40}) {
        player.air = air;
        ClearDrawScreen();
        draw_player();
        EXPECT_EQ(lit_bar_end(), -1) << air;
        EXPECT_EQ(kit::screen_pixel(2, 2), 0u) << "no gauge picture without air";
    }
    player.air = 10;
    ClearDrawScreen();
    draw_player();
    EXPECT_EQ(kit::screen_pixel(2, 2), 0xff0000u) << "the gauge picture lies at (0, 0)";
    gauge_image = saved_gauge;
}

}  // namespace
