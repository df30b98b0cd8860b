// A replay file read from disk for watching: bounded before anything is
// allocated, read strictly, and refused in words when this game would play
// it otherwise (another version, other rules or stages).
#pragma once

#include <string>

#include "program/replay_file.h"

// Far above a ten-hour run's file.
inline constexpr std::uintmax_t largest_replay_file = 64u << 20;

struct replay_load_result {
    replay run;
    std::string error;  // "FILE: why", empty when the replay may be played

    bool ok() const { return error.empty(); }
};

// `version` is this game's.
replay_load_result load_replay_file(const std::string& file, const std::string& version);
