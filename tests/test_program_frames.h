// Helpers for the program's and services' tests: one game object per process, scripted
// input, and small fixture files (pictures, sounds, stage maps).
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "kit/kit.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/scenes.h"
#include "services/input.h"
#include "services/media.h"
#include "test_support.h"
#include "world/stage.h"

namespace program_test {

// The destructor of game ends the kit, which other tests in the same process
// still need, so the test game is never destroyed.
inline game& test_game()
{
    ensure_headless_kit();
    static game* the_game = new game();
    return *the_game;
}

struct held_input {
    std::initializer_list<int> keys = {};
    std::initializer_list<int> buttons = {};
    int hat = -1;
};

// Sets what the kit reports from the next sample on.
inline void hold(const held_input& input)
{
    unsigned char keys[256] = {};
    for (int key : input.keys) keys[key] = 1;
    DINPUT_JOYSTATE pad;
    for (int button : input.buttons) pad.Buttons[button] = 0x80;
    pad.POV[0] = input.hat;
    kit::set_scripted_input(keys, pad);
}

inline void release_all() { hold({}); }

// Nothing down and no press remembered, as at the start of the program.
inline void forget_input()
{
    release_all();
    for (int i = 0; i < 256; ++i) key_down[i] = 0, key_held[i] = 0;
    for (int i = 0; i < 32; ++i) pad_down[i] = 0, pad_held[i] = 0;
    for (int i = 0; i < 4; ++i) pov_down[i] = 0, pov_held[i] = 0;
    stick_x = 0;
}

// The game in `scene` at `frame`, with no fades, no music and nothing pressed.
inline game& game_in_scene(scene_number scene, int frame = 0)
{
    game& g = test_game();
    forget_input();
    effects.clear();
    clear_music_table();
    current_stage.reset();
    kit::clear_debug_lines();
    g.scene = scene;
    g.scene_frame = frame;
    return g;
}

// One main-loop pass; the flip ends the kit's frame (its sound events).
inline void run_frames(game& g, int count = 1)
{
    for (int i = 0; i < count; ++i) {
        g.run_frame();
        ScreenFlip();
    }
}

// A solid 24-bit picture file, which the kit reads like any other.
std::string write_solid_bmp(const std::string& name, int width, int height, std::uint32_t rgb);

// A short silent mono sound file.
std::string write_silent_wav(const std::string& name);

// Enters a fresh folder (under the tests' temporary folder) for as long as
// it lives, so that the game finds only the files a test put there.
class working_folder {
public:
    explicit working_folder(const std::string& name);
    ~working_folder();
    std::string path;

private:
    std::filesystem::path previous;
};

// An ordinary stage map of walls around empty space, with `parts` part cells.
std::string stage_map_text(int parts);

}  // namespace program_test
