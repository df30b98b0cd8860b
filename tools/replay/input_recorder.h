// Writes the input of each frame as a run-length input script, so that a
// session played by hand replays frame for frame.
#pragma once

#include <ostream>

#include "replay/input_script.h"

class input_recorder {
public:
    explicit input_recorder(std::ostream& out) : out_(out) {}
    void add_frame(const script_input& input);
    void finish();  // writes the run still open

private:
    void write_run();

    std::ostream& out_;
    script_step run_;
};

// The input the game sampled this frame, from the shell's input state.
script_input input_sampled_this_frame();
