// Writes the input of each frame as a run-length input script, so that a
// session played by hand replays frame for frame.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "program/replay_recorder.h"
#include "replay/input_script.h"

class input_recorder {
public:
    // `header` is asked for the script's first lines when the first frame comes.
    explicit input_recorder(std::ostream& out, std::function<std::string()> header = {})
        : out_(out), header_(std::move(header))
    {
    }
    void add_frame(const script_input& input);
    void finish();  // writes the run still open

private:
    void write_run();

    std::ostream& out_;
    std::function<std::string()> header_;
    script_step run_;
};
