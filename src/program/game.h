// The application object: kit set-up, the nine scenes and the main loop.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "program/scenes.h"

class game {
public:
    game();
    virtual ~game();

    // The main loop; returns the last ProcessMessage value. Each frame runs
    // run_frame(), or `frame` when given (the program's session: a recording,
    // or a replay watched instead).
    int run(const std::function<void()>& frame = {});
    void run_frame();  // one pass: clear, input, scene, count (no flip)

    // The scenes. run_frame() calls the one `scene` names once per frame, after
    // clearing the screen and reading the input, with scene_frame 0 on its first
    // frame. A scene draws its whole picture, may change the scene with
    // switch_scene() (it takes effect on the next frame) and must end with
    // run_effects(), so the fades are drawn over it. A derived game may
    // replace any of them: the scene table calls them through the object.
    virtual void title();
    virtual void story();
    virtual void stage_select();
    virtual void play();
    virtual void stage_clear();
    virtual void game_over();
    virtual void epilogue();
    virtual void ending();
    virtual void restart();

    // The new scene runs from the next frame, seeing scene_frame 0.
    void switch_scene(scene_number next);
    // Builds the stage of the chosen stage-select entry and starts its play.
    void start_chosen_stage();

    const char* caption = "TORLUNE";
    scene_number scene = scene_title;
    unsigned char windowed = 1;
    using scene_method = void (game::*)();
    std::array<scene_method, scene_count> scene_table{};
    int scene_frame = 0;
    bool kit_ready = false;  // DxLib_Init succeeded

private:
    // The table's row for `scene`; a scene outside the table (or a row left
    // empty) is logged and the title is switched to instead of calling anything.
    void run_scene();
};

// Every picture, sound and music track of the game, in one fixed order.
void load_media();

// Empties the music table, the effect list and current_track.
void reset_program_state();

// How the program is started: the game in its window, or the headless runner.
struct program_options {
    bool headless = false;
    bool seeded = false;  // seed the generator with `seed` instead of the clock
    unsigned int seed = 1;
    int start_stage = 0;                   // 1..3: begin in the stage select on that entry
    std::string version;                   // this game's, for the replays it writes and reads
    std::string record_file;               // empty: the run is not recorded
    const struct replay* watch = nullptr;  // a replay to watch instead of playing
    // For tests: called after each shown step of a watch, its picture drawn.
    std::function<void(class replay_watch&)> after_watch_step;
};

// Start-up, main loop and shutdown shared by the game and the headless runner.
// Returns the process exit code (non-zero when the kit could not start).
int run_game_program(const program_options& options);

// The generator's seed at start-up: the fixed one, or the clock's milliseconds.
unsigned int start_up_seed(const program_options& options);

// The running game object, for the runner's state dump; nullptr outside the run.
game* running_game();
