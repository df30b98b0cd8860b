// Records a run as it is played: the input the game sampled each frame and a
// digest of its state after each interval-th frame and after the last.
#pragma once

#include <optional>
#include <string>

#include "program/replay_file.h"

class replay_recorder {
public:
    // The header's version, rules digest, seed and starting stage; frames come as they are played.
    explicit replay_recorder(replay_header header);

    // Called once after each frame, with the input that frame sampled.
    void add_frame(const frame_input& input);
    std::int64_t frames() const { return frames_; }
    // The run so far as a whole replay (nothing when no frame was played yet).
    std::optional<replay> finished() const;

private:
    replay run_;
    std::int64_t frames_ = 0;
    state_digest last_digest_;
};

// The header of a run this game starts now, from the game folder's stage files.
replay_header header_for_this_game(const std::string& version, std::uint32_t seed, int start_stage);

// The input the game sampled this frame, from the services' input state.
frame_input input_sampled_this_frame();

// A hat value that update_input turns back into the given direction flags
// (up, right, down, left); -1 for none or for a set no hat can produce.
int hat_from_directions(const unsigned char directions[4]);

// Why this game must not play the replay (another version, other rules or
// stages), in words; empty when it may.
// `version` is this game's (only the programs' main() know it).
std::string replay_refusal(const replay_header& header, const std::string& version);
