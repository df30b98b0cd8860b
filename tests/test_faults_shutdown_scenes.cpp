// Closing the window in any scene ends the game cleanly: the loop stops after
// that frame, the running stage and its world are released, the program and the
// kit are shut down, and the program reports success. Every case runs the
// whole program in a fresh child process that ends with exit(), so a build with
// the leak checker (or valgrind --trace-children) also sees nothing leaked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "enemy/enemy.h"
#include "kit/kit.h"
#include "player/player.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/scenes.h"
#include "services/media.h"
#include "world/world.h"

namespace {

constexpr int key_z = 44;
constexpr int key_right = 205;

// What the player does next frame.
struct hands {
    bool tap_z = false;  // Z down on every other frame: a press every two frames
    bool hold_right = false;
};

struct shutdown_case {
    const char* name;
    int start_stage;  // 0: from the title; 1..3: the stage select on that entry
    // After each frame: sets the next frame's input, may bend the game's state,
    // and says whether the window is closed now.
    std::function<bool(game&, hands&)> step;
    int closed_in;  // the scene that must be running when the window closes
};

void PrintTo(const shutdown_case& c, std::ostream* os) { *os << c.name; }

// Pushes a stage to its end at once: every part found, the spider beaten.
void finish_stage()
{
    current_world->parts_left = 0;
    boss_defeated = true;
}

const shutdown_case cases[] = {
    {"Title", 0, [](game& g, hands&) { return g.scene_frame >= 30; }, scene_title},
    {"OpeningStory", 0,
     [](game& g, hands& h) {
         h.tap_z = g.scene == scene_title;
         return g.scene == scene_story && g.scene_frame == 150;
     },
     scene_story},
    {"ProloguePage", 0,
     [](game& g, hands& h) {
         h.tap_z = true;
         return g.scene == scene_story && page == 2;
     },
     scene_story},
    {"ControlPage", 0,
     [](game& g, hands& h) {
         h.tap_z = true;
         return g.scene == scene_story && page == 6;
     },
     scene_story},
    {"StageSelect", 0,
     [](game& g, hands& h) {
         h.tap_z = true;  // entry 0 cannot be chosen
         return g.scene == scene_stage_select && g.scene_frame >= 20;
     },
     scene_stage_select},
    {"MidStage", 1,
     [](game& g, hands& h) {
         h.tap_z = g.scene == scene_stage_select;
         h.hold_right = g.scene == scene_play;
         return g.scene == scene_play && g.scene_frame >= 240;
     },
     scene_play},
    {"BossFight", 3,
     [](game& g, hands& h) {
         h.tap_z = g.scene != scene_play || g.scene_frame % 40 < 2;  // shoots now and then
         return g.scene == scene_play && g.scene_frame >= 400;
     },
     scene_play},
    {"StageClearOverlay", 1,
     [](game& g, hands& h) {
         h.tap_z = g.scene == scene_stage_select;
         if (g.scene == scene_play && g.scene_frame == 60) current_world->parts_left = 0;
         return g.scene == scene_stage_clear && g.scene_frame == 60;
     },
     scene_stage_clear},
    {"GameOverOverlay", 2,
     [](game& g, hands& h) {
         h.tap_z = g.scene == scene_stage_select;
         if (g.scene == scene_play && g.scene_frame == 60) player.air = 0;
         return g.scene == scene_game_over && g.scene_frame == 60;
     },
     scene_game_over},
    {"Epilogue", 3,
     [](game& g, hands& h) {
         h.tap_z = g.scene == scene_stage_select || g.scene == scene_epilogue;
         if (g.scene == scene_play && g.scene_frame == 30) finish_stage();
         return g.scene == scene_epilogue && page == 2;
     },
     scene_epilogue},
    {"EndingZoom", 3,
     [](game& g, hands& h) {
         h.tap_z = g.scene == scene_stage_select || g.scene == scene_epilogue;
         if (g.scene == scene_play && g.scene_frame == 30) finish_stage();
         return g.scene == scene_ending && g.scene_frame == 75;  // a picture far zoomed in
     },
     scene_ending},
};

[[noreturn]] void give_up(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::fflush(stderr);
    std::exit(1);
}

// The child: the whole program, headless, closed by the case's step.
[[noreturn]] void run_until_closed(const shutdown_case& c)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::filesystem::current_path(TORLUNE_GAME_DIR);

    constexpr int frame_limit = 5000;
    int frames = 0, frames_after_close = 0, closed_scene = -1;
    bool closed = false;
    hands next;
    kit::set_frame_hook([&] {
        ++frames;
        if (closed) {
            ++frames_after_close;
            return;
        }
        game& g = *running_game();
        if (c.step(g, next) || frames >= frame_limit) {
            closed = true;
            closed_scene = g.scene;
            kit::request_quit();  // what the window's close button does
        }
        unsigned char keys[256] = {};
        keys[key_z] = next.tap_z && frames % 2 == 0;
        keys[key_right] = next.hold_right;
        kit::set_scripted_input(keys, DINPUT_JOYSTATE{});
    });
    unsigned char no_keys[256] = {};
    kit::set_scripted_input(no_keys, DINPUT_JOYSTATE{});

    program_options options;
    options.headless = true;
    options.seeded = true;
    options.seed = 7;
    options.start_stage = c.start_stage;
    const int status = run_game_program(options);
    kit::set_frame_hook(nullptr);

    if (status != 0) give_up("the program returned " + std::to_string(status));
    if (closed_scene != c.closed_in)
        give_up("closed in scene " + std::to_string(closed_scene) + " after " + std::to_string(frames) +
                " frames, not in scene " + std::to_string(c.closed_in));
    if (frames_after_close != 0) give_up(std::to_string(frames_after_close) + " frames ran after the close");
    if (running_game()) give_up("the game object outlived the program");
    if (current_stage) give_up("the running stage was not released");
    if (current_world) give_up("the stage's world was not released");
    if (!effects.empty()) give_up("screen effects were left behind");
    if (current_track != -1) give_up("a music track still counts as playing");
    if (ProcessMessage() != -1) give_up("the kit is still running");
    std::exit(0);  // a leak checker reports at this exit
}

class FaultsShutdown : public ::testing::TestWithParam<shutdown_case> {};

TEST_P(FaultsShutdown, ClosingTheWindowEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_until_closed(GetParam()), ::testing::ExitedWithCode(0), "")
        << "closing the window in " << GetParam().name << " did not end cleanly (the reason is above)";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, FaultsShutdown, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<shutdown_case>& info) { return info.param.name; });

}  // namespace
