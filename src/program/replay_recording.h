// A player's run recorded as it is played. The recording stops once the
// ending has returned to the title: it then holds the whole run. With a file
// (torlune --record FILE) it is written then, or when the run ends before (the
// window closed, quit from the pause); without one it is kept for the page's
// "Save replay".
#pragma once

#include <string>

#include "program/replay_recorder.h"

class run_recording {
public:
    // `file` empty: nothing is written.
    run_recording(std::string file, replay_header header) : file_(std::move(file)), recorder_(std::move(header)) {}

    // Called after each frame the game played.
    void after_frame();
    // Writes the run so far to the file, once; false (logged) when nothing could be written.
    bool write();
    // The ending has returned to the title: the recording holds the whole run.
    bool whole() const { return whole_; }
    // The run so far as a file's bytes (empty before the first frame).
    std::string bytes() const;

private:
    std::string file_;
    replay_recorder recorder_;
    bool written_ = false;
    bool whole_ = false;
    int last_scene_ = -1;
};
