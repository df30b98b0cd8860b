// The player's pause in a real (dummy-driver) window: Esc or the pad's Start
// holds the game inside ProcessMessage, the press that resumes never reaches
// the game, and Q or the pad's Back ends the program as closing the window does.
// The player's hand is a second thread: it presses while the kit is paused.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>

#include "kit/core/pause.h"
#include "kit/kit.h"
#include "kit/pause_painter.h"
#include "test_kit_windowed.h"
#include "test_virtual_pad.h"

namespace {

using clock_type = std::chrono::steady_clock;
constexpr auto hand_delay = std::chrono::milliseconds(150);

void push_key(SDL_Scancode key, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Runs one ProcessMessage while `hand` acts after a pause; says how it ended and how long it took.
struct pass_result {
    int status;
    std::chrono::milliseconds took;
};
pass_result process_while(const std::function<void()>& hand)
{
    std::thread player([&] {
        std::this_thread::sleep_for(hand_delay);
        hand();
    });
    const auto start = clock_type::now();
    const int status = ProcessMessage();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - start);
    player.join();
    return {status, took};
}

bool key_seen(SDL_Scancode key)
{
    char keys[256];
    EXPECT_EQ(GetHitKeyStateAll(keys), 0);
    return keys[kit::dik_from_scancode(key)] != 0;
}

DINPUT_JOYSTATE pad_seen()
{
    DINPUT_JOYSTATE state;
    EXPECT_EQ(GetJoypadDirectInputState(1, &state), 0);
    return state;
}

// Sets a virtual button and waits until the kit's event loop (paused or not) has taken it in.
void set_and_wait(const virtual_pad& pad, int button, bool down)
{
    pad.button(button, down);
    for (int wait = 0; (SDL_JoystickGetButton(pad.joystick, button) != 0) != down && wait < 500; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int buttons_down(const DINPUT_JOYSTATE& state)
{
    int down = 0;
    for (unsigned char b : state.Buttons) down += (b & 0x80) != 0;
    return down;
}

}  // namespace

TEST(KitPauseWindowed, EscHoldsTheGameAndTheResumingEscNeverReachesIt)
{
    in_windowed_kit([] {
        push_key(SDL_SCANCODE_ESCAPE, true);
        pass_result paused = process_while([] {
            // Pressed while paused: neither reaches the game.
            push_key(SDL_SCANCODE_Z, true);
            push_key(SDL_SCANCODE_Z, false);
            push_key(SDL_SCANCODE_ESCAPE, true);        // resumes
            push_key(SDL_SCANCODE_ESCAPE, true, true);  // the held key's auto-repeat
        });
        EXPECT_EQ(paused.status, 0);
        EXPECT_GE(paused.took, hand_delay - std::chrono::milliseconds(10)) << "Esc did not hold the game";
        EXPECT_FALSE(key_seen(SDL_SCANCODE_ESCAPE));
        EXPECT_FALSE(key_seen(SDL_SCANCODE_Z));
        // The auto-repeat still queued is the resuming press's, not a new one.
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_FALSE(key_seen(SDL_SCANCODE_ESCAPE));
        push_key(SDL_SCANCODE_ESCAPE, false);
        push_key(SDL_SCANCODE_Z, true);
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_TRUE(key_seen(SDL_SCANCODE_Z)) << "keys after the pause reach the game again";
    });
}

TEST(KitPauseWindowed, AfterTheResumeTheNextFrameComesOneFrameLater)
{
    in_windowed_kit([] {
        for (int f = 0; f < 3; ++f) ScreenFlip();  // the pace is running
        push_key(SDL_SCANCODE_ESCAPE, true);
        pass_result paused = process_while([] { push_key(SDL_SCANCODE_ESCAPE, true); });
        ASSERT_GE(paused.took, hand_delay - std::chrono::milliseconds(10)) << "Esc did not hold the game";
        // The pace starts afresh at the resume: the frames missed while paused
        // are neither raced through at once nor waited out.
        const auto resumed = clock_type::now();
        ScreenFlip();
        const auto first = clock_type::now() - resumed;
        ScreenFlip();
        ScreenFlip();
        const auto third = clock_type::now() - resumed;
        EXPECT_GE(first, std::chrono::milliseconds(12)) << "the first frame after the pause came at once";
        EXPECT_LT(first, hand_delay - std::chrono::milliseconds(10)) << "the first frame after the pause waited for the missed ones";
        EXPECT_GE(third, std::chrono::milliseconds(45)) << "three frames after the pause came faster than 60 a second";
    });
}

TEST(KitPauseWindowed, QInThePauseEndsTheProgramAsClosingDoes)
{
    in_windowed_kit([] {
        push_key(SDL_SCANCODE_ESCAPE, true);
        pass_result quit = process_while([] { push_key(SDL_SCANCODE_Q, true); });
        EXPECT_EQ(quit.status, -1);
        EXPECT_EQ(ProcessMessage(), -1) << "the quit stands";
    });
}

// The paused panel answered from outside the events (a page's touch controls);
// Esc a while after the answer, should the answer have been missed.
namespace {

constexpr auto answer_missed = std::chrono::milliseconds(600);

pass_result pause_answered(kit::detail::pause_answer answer)
{
    push_key(SDL_SCANCODE_ESCAPE, true);
    return process_while([answer] {
        kit::detail::answer_pause(answer);
        std::this_thread::sleep_for(answer_missed);
        if (kit::detail::pause_showing()) push_key(SDL_SCANCODE_ESCAPE, true);
    });
}

}  // namespace

TEST(KitPauseWindowed, AnAnswerFromOutsideResumes)
{
    in_windowed_kit([] {
        kit::detail::answer_pause(kit::detail::pause_answer::go_on);  // no pause shows: forgotten
        pass_result paused = pause_answered(kit::detail::pause_answer::go_on);
        EXPECT_EQ(paused.status, 0);
        EXPECT_GE(paused.took, hand_delay - std::chrono::milliseconds(10)) << "the early answer ended the pause";
        EXPECT_LT(paused.took, hand_delay + answer_missed / 2) << "the answer did not end the pause";
    });
}

TEST(KitPauseWindowed, AnAnswerFromOutsideQuitsAsQDoes)
{
    in_windowed_kit([] {
        pass_result quit = pause_answered(kit::detail::pause_answer::quit);
        EXPECT_EQ(quit.status, -1);
        EXPECT_LT(quit.took, hand_delay + answer_missed / 2) << "the answer did not end the pause";
    });
}

TEST(KitPauseWindowed, PadStartPausesStartResumesUnseenAndBackQuits)
{
    in_windowed_kit([] {
        virtual_pad pad = virtual_pad::controller();
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(buttons_down(pad_seen()), 0);  // opens the controller

        pad.button(pad_start, true);
        pass_result paused = process_while([&] {
            set_and_wait(pad, pad_south, true);  // pressed while paused: not the game's
            set_and_wait(pad, pad_south, false);
            set_and_wait(pad, pad_start, false);
            pad.button(pad_start, true);  // resumes, and is held on
        });
        EXPECT_EQ(paused.status, 0);
        EXPECT_GE(paused.took, hand_delay - std::chrono::milliseconds(10)) << "Start did not hold the game";
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(buttons_down(pad_seen()), 0) << "the resuming Start reached the game";

        pad.button(pad_start, false);
        EXPECT_EQ(ProcessMessage(), 0);
        pad.button(pad_south, true);
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(buttons_down(pad_seen()), 1) << "buttons after the pause reach the game again";
        pad.button(pad_south, false);

        pad.button(pad_start, true);
        pass_result quit = process_while([&] { pad.button(pad_back, true); });
        EXPECT_EQ(quit.status, -1) << "Back in the pause did not end the program";
        pad.pull_out();
    });
}

// The kit shows what the game's painter draws, calls it once a pause, and puts
// the drawing settings back; the panel's look is the game's, not the kit's.
TEST(KitPauseWindowed, ShowsThePaintersPictureAndKeepsTheGamesDrawingSettings)
{
    in_windowed_kit([] {
        int paints = 0;
        kit::set_pause_painter([&paints] {
            ++paints;
            DrawBox(0, 0, 10, 10, GetColor(0x12, 0x34, 0x56), TRUE);
            SetDrawBlendMode(DX_BLENDMODE_ALPHA, 7);
        });
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        push_key(SDL_SCANCODE_ESCAPE, true);
        pass_result paused = process_while([] { push_key(SDL_SCANCODE_ESCAPE, true); });
        push_key(SDL_SCANCODE_ESCAPE, false);
        EXPECT_EQ(paused.status, 0);
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(kit::screen_pixel(5, 5), 0x123456u);
        DrawBox(20, 20, 30, 30, GetColor(0, 255, 0), TRUE);
        EXPECT_EQ(kit::screen_pixel(25, 25), 0x00ff00u) << "the painter's blend mode stayed";
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(paints, 1) << "painted again without a pause";
        kit::set_pause_painter(nullptr);
    });
}
