// One run of the game under the runner: feeds the script frame by frame and,
// after each frame, records, dumps and takes pictures as asked.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "program/replay_watch.h"
#include "replay/input_recorder.h"
#include "replay/input_script.h"
#include "replay/runner_options.h"

// Hands one frame's scripted keys, buttons, hat and stick to the kit.

class replay_session {
public:
    replay_session(const runner_options& options, std::vector<script_step> steps, input_recorder* recorder,
                   std::FILE* dump_out);

    // Hooks into the kit and sets the input of frame 0; call before the game starts.
    void install();
    // The frames whose pictures were asked for but never reached or not written.
    std::vector<shot_request> missing_shots() const;
    std::int64_t frames_run() const { return frame_; }
    // With --mix: the sound of every frame run, stereo 16-bit at 44100 Hz.
    const std::vector<std::int16_t>& mixed() const { return mixed_; }
    // Called after each frame's own dumps and pictures, with its number (for tests and the bench).
    void watch_frames(std::function<void(std::int64_t frame)> watcher) { watcher_ = std::move(watcher); }

private:
    void after_frame();
    bool dump_wanted() const;
    void take_shots();
    void feed_input();
    bool run_over() const;
    bool scripted() const;  // headless, or a script given for the window

    runner_options options_;
    std::vector<script_step> steps_;
    std::int64_t end_frame_;  // the first frame that is not run; -1 without end
    input_recorder* recorder_;
    std::FILE* dump_out_;
    std::int64_t frame_ = 0;
    std::size_t step_index_ = 0;
    int step_frames_used_ = 0;
    std::vector<bool> shot_taken_;
    std::function<void(std::int64_t frame)> watcher_;
    std::vector<std::int16_t> mixed_;
};
