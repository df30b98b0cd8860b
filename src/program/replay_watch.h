// Watching a replay in the window: the game plays the replay's input while the
// viewer pauses, steps a frame, changes the speed (x1/4 to x8) and seeks to any
// frame. Seeking plays the run again from its start, or on from where it
// stands, without drawing or hearing the frames between (the whole game in
// well under a second), so every frame shown is the one a straight run shows.
// Before the first picture the whole run is played once unseen: its digests
// are checked (a desync is shown from its frame on) and its scenes marked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kit/kit.h"
#include "program/replay_check.h"
#include "program/replay_file.h"
#include "program/replay_outline.h"
#include "program/watch_controls.h"

class game;

// One frame's recorded input, handed to the kit as the frame's scripted keys and pad.
void send_to_kit(const frame_input& input);

inline constexpr int watch_speed_count = 6;
inline constexpr int watch_normal_speed = 2;
// Quarter frames a step, and their names: x1/4 x1/2 x1 x2 x4 x8.
inline constexpr int watch_speed_quarters[watch_speed_count] = {1, 2, 4, 8, 16, 32};
inline constexpr const char* watch_speed_names[watch_speed_count] = {"x1/4", "x1/2", "x1", "x2", "x4", "x8"};
inline constexpr std::int64_t watch_step_frames = 5 * 60, watch_skip_frames = 30 * 60;

class replay_watch {
public:
    replay_watch(game& the_game, replay run);

    // One shown step of the kit's loop (kit::run_frames calls it 60 times a second):
    // reads the controls, then plays as many frames as the speed gives, or seeks.
    void step();
    // What a control does; a seek happens in the next step.
    void apply(watch_command command);
    void seek(std::int64_t frame);  // the frame to show next, 0-based, kept within the run

    // The last frame played and shown (-1 before the first).
    std::int64_t shown_frame() const { return position_ - 1; }
    std::int64_t frames() const { return run_.header.frames; }
    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    bool prepared() const { return prepared_; }
    const replay_check& check() const { return check_; }
    const replay_outline& outline() const { return outline_; }
    // Whether the controls show: while paused, at first, and for a while after a control is touched.
    bool controls_shown() const;

private:
    void prepare();
    void restart();
    void play_frame();
    void show(std::int64_t frame);
    void play_on();
    void follow_pointer();

    game& game_;
    const replay run_;  // its own copy: in a page the watch outlives the call that began it
    replay_input_cursor input_;
    replay_check check_;
    replay_outline outline_;
    watch_controls controls_;
    bool prepared_ = false;
    bool checking_ = false;      // the first pass, unseen: digests checked and scenes marked
    std::int64_t position_ = 0;  // frames played since the start
    std::int64_t pending_seek_ = -1;
    bool paused_ = false;
    int speed_ = watch_normal_speed;
    int credit_ = 0;  // quarter frames owed
    std::int64_t steps_ = 0, last_touch_ = 0;
    kit::viewer_pointer pointer_;
};

// Puts the game back as the program started it: no stage, nothing collected,
// the title (or the stage select on `start_stage`), the generator seeded again.
void restart_program_state(game& the_game, std::uint32_t seed, int start_stage);
// The same without seeding the generator again.
void reset_play_state(game& the_game, int start_stage);
