// The player's pause in a real (dummy-driver) window: Esc or the pad's Start
// holds the game inside ProcessMessage, the press that resumes never reaches
// the game, and Q or the pad's Back ends the program as closing the window does.
// The player's hand is a second thread: it presses while the kit is paused.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kit/core/media_waiting.h"
#include "kit/core/pause.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/pause_painter.h"
#include "test_kit_windowed.h"
#include "test_support.h"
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

SDL_Window* the_kits_window()
{
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    return window;
}

// A pixel of the window sized 640 x 480, as it shows it.
std::uint32_t window_pixel(int x, int y)
{
    SDL_Surface* shown = SDL_GetWindowSurface(the_kits_window());
    if (!shown) return 0;
    Uint8 red, green, blue;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch)[x],
               shown->format, &red, &green, &blue);
    return std::uint32_t(red << 16 | green << 8 | blue);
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
        EXPECT_LT(first, hand_delay - std::chrono::milliseconds(10))
            << "the first frame after the pause waited for the missed ones";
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
        SDL_SetWindowSize(the_kits_window(), 640, 480);
        push_key(SDL_SCANCODE_ESCAPE, true);
        pass_result paused = process_while([] { push_key(SDL_SCANCODE_ESCAPE, true); });
        push_key(SDL_SCANCODE_ESCAPE, false);
        EXPECT_EQ(paused.status, 0);
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(window_pixel(5, 5), 0x123456u) << "the window did not show the painter's picture";
        EXPECT_NE(kit::screen_pixel(5, 5), 0x123456u) << "the painter's drawing stayed on the back screen";
        DrawBox(20, 20, 30, 30, GetColor(0, 255, 0), TRUE);
        EXPECT_EQ(kit::screen_pixel(25, 25), 0x00ff00u) << "the painter's blend mode stayed";
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(paints, 1) << "painted again without a pause";
        kit::set_pause_painter(nullptr);
    });
}

namespace {

// The panel of the pause below: the last frame at half its light, a box in the middle.
constexpr SDL_Rect panel_box{200, 200, 240, 80};
constexpr Uint8 panel_dim = 128;

void paint_panel()
{
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, panel_dim);
    DrawBox(0, 0, 640, 480, GetColor(0, 0, 0), TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawBox(panel_box.x, panel_box.y, panel_box.x + panel_box.w, panel_box.y + panel_box.h, GetColor(0x12, 0x34, 0x56),
            TRUE);
}

using frame_pixels = std::vector<std::uint32_t>;

frame_pixels pixels_of(SDL_Surface* surface)
{
    frame_pixels pixels;
    pixels.reserve(std::size_t(surface->w) * std::size_t(surface->h));
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            const SDL_PixelFormat* f = surface->format;
            Uint32 value =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
            pixels.push_back((value & f->Rmask) >> f->Rshift << 16 | (value & f->Gmask) >> f->Gshift << 8 |
                             (value & f->Bmask) >> f->Bshift);
        }
    return pixels;
}

// The shown frame under the panel, painted by SDL itself as the kit's boxes are.
frame_pixels under_the_panel(const frame_pixels& shown)
{
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch)[x] = shown[y * 640 + x];
    SDL_Renderer* painter = SDL_CreateSoftwareRenderer(copy);
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(painter, 0, 0, 0, panel_dim);
    const SDL_Rect whole{0, 0, 640, 480};
    SDL_RenderFillRect(painter, &whole);
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(painter, 0x12, 0x34, 0x56, 255);
    SDL_RenderFillRect(painter, &panel_box);
    SDL_RenderFlush(painter);
    frame_pixels painted = pixels_of(copy);
    SDL_DestroyRenderer(painter);
    SDL_FreeSurface(copy);
    return painted;
}

std::size_t differing(const frame_pixels& a, const frame_pixels& b)
{
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

// What a stretch of play paused at every step met: frames of each kind.
struct stretch_seen {
    int decoded_ahead = 0, formed_ahead = 0, decoded_while_drawing = 0, held = 0, unshown = 0, paused = 0;
};

// Files on their way, each arriving after the kit has asked about it so often.
std::map<std::string, int> looks_before_arrival;

// The pictures of a stage in miniature: a large background listed ahead, then
// let go unseen and decoded again when drawn; a sprite drawn mirrored; one
// whose file comes late and holds frames back; steps a browser makes up and
// never shows. Each step is paused, and the paused picture (on the back screen
// and in the window) must be the frame the window last showed, under the panel.
void pause_through_a_stretch(const char* path_name, stretch_seen& seen)
{
    SCOPED_TRACE(path_name);
    const std::string tag = path_name;
    const int background =
        LoadGraph(write_png_fixture("pause_back_" + tag + ".png", 1280, 480, false, [](int x, int y) {
                      return 0xff000000u | std::uint32_t(x * 5 % 256) << 16 | std::uint32_t(y % 256) << 8 | 0x40;
                  }).c_str());
    const int sprite = LoadGraph(write_png_fixture("pause_sprite_" + tag + ".png", 48, 48, true, [](int x, int y) {
                                     return x < y ? 0xffff8000u : (x + y) % 7 == 0 ? 0x80ffffffu : 0u;
                                 }).c_str());
    const std::string late_path = write_png_fixture("pause_late_" + tag + ".png", 64, 32, false,
                                                    [](int x, int) { return x < 32 ? 0xffff0000u : 0xff0000ffu; });
    kit::detail::set_file_pending_check([](const std::string& path) {
        auto found = looks_before_arrival.find(path);
        if (found == looks_before_arrival.end() || found->second == 0) return false;
        --found->second;
        return true;
    });
    looks_before_arrival[late_path] = 38;
    const int late = LoadGraph(late_path.c_str());
    EXPECT_GT(background, 0);
    EXPECT_GT(sprite, 0);
    EXPECT_GT(late, 0);
    frame_pixels last_shown;
    kit::set_frame_hook([&last_shown] {
        if (kit::detail::finished_frames_shown()) last_shown = pixels_of(kit::detail::screen_surface());
    });
    kit::set_pause_painter(paint_panel);
    SDL_Window* window = the_kits_window();
    if (window) SDL_SetWindowSize(window, 640, 480);
    for (int step = 0; step < 68; ++step) {
        kit::detail::show_finished_frames(step < 44 || step >= 52 || step % 3 == 2);
        kit::prepare_pictures(step < 24 ? std::vector<int>{background, sprite} : std::vector<int>{sprite});
        ASSERT_EQ(ProcessMessage(), 0);
        if (kit::detail::game_held()) {
            ++seen.held;
        } else {
            ClearDrawScreen();
            DrawBox(0, 0, 640, 480, GetColor(step * 2 % 256, 40, 255 - step), TRUE);
            if ((step >= 10 && step < 20) || step >= 62) DrawGraph(-step, 0, background, FALSE);
            DrawTurnGraphF(float(step * 4 % 600), 300.0f, sprite, TRUE);
            if (step >= 30) DrawGraph(step, 100, late, FALSE);
            seen.decoded_while_drawing += kit::picture_decoding_this_frame().while_drawing > 0;
            seen.unshown += !kit::detail::finished_frames_shown();
            ScreenFlip();
            seen.decoded_ahead += kit::picture_decoding_this_frame().ahead > 0;
            seen.formed_ahead += kit::picture_decoding_this_frame().formed_ahead > 0;
        }
        if (last_shown.empty()) continue;
        const frame_pixels expected = under_the_panel(last_shown);
        kit::detail::begin_pause();
        ++seen.paused;
        ASSERT_NE(kit::detail::paused_picture_shown(), nullptr);
        EXPECT_EQ(differing(pixels_of(kit::detail::paused_picture_shown()), expected), 0u)
            << "the paused picture at step " << step << " is not the last frame shown";
        EXPECT_EQ(differing(pixels_of(kit::detail::screen_surface()), last_shown), 0u)
            << "the back screen at step " << step << " is not the last frame shown under the pause";
        if (window) {
            EXPECT_EQ(differing(pixels_of(SDL_GetWindowSurface(window)), expected), 0u)
                << "the window's paused picture at step " << step << " is not the last frame shown";
        }
        kit::detail::end_pause();
    }
    kit::detail::show_finished_frames(true);
    kit::detail::set_file_pending_check(nullptr);
    kit::set_frame_hook(nullptr);
    kit::set_pause_painter(nullptr);
    kit::prepare_pictures({});
}

void expect_every_kind(const stretch_seen& seen)
{
    EXPECT_GE(seen.decoded_ahead, 3) << "no picture was decoded ahead between pauses";
    EXPECT_GE(seen.formed_ahead, 3) << "no picture was made drawable ahead between pauses";
    EXPECT_GE(seen.decoded_while_drawing, 2) << "no picture was decoded as it was drawn";
    EXPECT_GE(seen.held, 2) << "no frame was held for a file on its way";
    EXPECT_GE(seen.unshown, 4) << "no step went unshown";
    EXPECT_GE(seen.paused, 64);
}

}  // namespace

// The pause may come at any step: while pictures are decoded or made drawable
// ahead, let go or decoded as they are drawn, while a frame waits for a file on
// its way or a browser makes up steps it never shows. Whatever the back screen
// holds then, the paused picture is the frame the window showed last.
TEST(KitPauseWindowed, ThePausedPictureIsTheLastFrameShownInEveryWayOfShowingIt)
{
    in_windowed_kit([] {
        for (const char* path : {"headless", "surface", "renderer"}) {
            DxLib_End();
            const bool headless = std::string(path) == "headless";
            kit::set_headless(headless);
            if (!headless) setenv("TORLUNE_PRESENT", path, 1);
            ASSERT_EQ(DxLib_Init(), 0) << path;
            SetDrawScreen(DX_SCREEN_BACK);
            if (!headless) {
                EXPECT_EQ(kit::window_present_path(), path);
            }
            stretch_seen seen;
            pause_through_a_stretch(path, seen);
            expect_every_kind(seen);
        }
        unsetenv("TORLUNE_PRESENT");
        DxLib_End();
        kit::set_headless(false);
        ASSERT_EQ(DxLib_Init(), 0);
    });
}
