// Input scripts: "COUNT [INPUT ...]" per line, meaning "for the next COUNT
// frames these inputs are down, all others up". Reading is a pure text
// transform so that anything (a file, a fuzzer) can feed it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/replay_file.h"

// What is held down during one frame: the replay file's own.
using script_input = frame_input;

struct script_step {
    int count = 0;  // frames, at least 1
    script_input input;

    bool operator==(const script_step&) const = default;
};

struct script_parse_result {
    std::vector<script_step> steps;
    int error_line = 0;  // 1-based line of the first bad line; 0 when the text is good
    std::string error;   // why that line was refused

    bool ok() const { return error_line == 0; }
};

script_parse_result parse_input_script(std::string_view text);

// The frames the steps last in all.
std::int64_t script_frames(const std::vector<script_step>& steps);

// One script line (without newline) that reads back as the same step.
std::string format_script_step(const script_step& step);
