// A player's run recorded as it is played (torlune --record FILE): the file is
// written when the run ends — the window closed, quit from the pause — or
// when the ending has returned to the title, and then holds the whole run.
#pragma once

#include <string>

#include "program/replay_recorder.h"

class run_recording {
public:
    run_recording(std::string file, replay_header header) : file_(std::move(file)), recorder_(std::move(header)) {}

    // Called after each frame the game played.
    void after_frame();
    // Writes the run so far, once; false (logged) when nothing could be written.
    bool write();
    bool written() const { return written_; }
    // The run so far as a file's bytes (empty before the first frame).
    std::string bytes() const;

private:
    std::string file_;
    replay_recorder recorder_;
    bool written_ = false;
    int last_scene_ = -1;
};
