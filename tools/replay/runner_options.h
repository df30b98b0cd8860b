// The runner's command line.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct shot_request {
    std::int64_t frame = 0;
    std::string file;
};

struct runner_options {
    unsigned int seed = 1;
    bool seed_from_clock = false;  // --seed clock: as the game seeds itself
    bool has_input = false;
    std::string input_file;       // "-" for standard input
    std::int64_t frames = -1;     // -1: until the script ends
    int stage = 0;                // 1..3, 0 for the title
    std::int64_t dump_every = 0;  // 0: no periodic dump
    std::set<std::int64_t> dump_at;
    std::vector<shot_request> shots;
    std::string dir;                 // the game folder; empty: found as the game finds it
    bool window = false;             // a real window; real input unless a script is given
    std::string record_file;         // empty: no recording (a replay file)
    std::string record_script_file;  // empty: no recording as an input script
    std::string verify_file;         // a replay to play and check; empty: none
    std::string info_file;           // a replay to describe; empty: none
    bool any_version = false;        // play a replay another version recorded (to record it again)
    std::string mix_file;            // empty: the sound is not written
    bool help = false;
    bool version = false;
};

struct runner_options_result {
    runner_options options;
    std::string error;  // empty when the arguments were good

    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name.
runner_options_result parse_runner_arguments(const std::vector<std::string>& arguments);

std::string runner_usage();
