// A replay file read from disk for watching: by the kit's reader, bounded
// before anything is allocated (docs/limits.md), read strictly, and refused in words when this game would play
// it otherwise (another version, other rules or stages).
#pragma once

#include <string>

#include "program/replay_file.h"

struct replay_load_result {
    replay run;
    std::string error;  // "FILE: why", empty when the replay may be played

    bool ok() const { return error.empty(); }
};

// `version` is this game's.
replay_load_result load_replay_file(const std::string& file, const std::string& version);
