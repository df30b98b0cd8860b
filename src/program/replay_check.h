// Checks a replay as it plays: after each of its digest frames the game's
// state is digested again and compared, and the first frame that differs is
// kept with the parts of the state that differ there.
#pragma once

#include <string>

#include "program/replay_file.h"

class replay_check {
public:
    explicit replay_check(const replay& run) : run_(run) {}

    // Called after frame `frame` (0-based) has been played.
    void after_frame(std::int64_t frame);
    // Forgets what was checked, for a replay played again from its start.
    void restart();

    bool differs() const { return first_differing_frame_ >= 0; }
    std::int64_t first_differing_frame() const { return first_differing_frame_; }
    // "the player and its shots, the random generator" (empty while alike).
    std::string what_differs() const;
    std::int64_t digests_matched() const { return matched_; }
    // After a play of `frames_played` frames: whether the whole run matched, and the
    // words for it ("... verified: ..." or "... DIFFERS after frame ...").
    bool all_matched(std::int64_t frames_played) const;
    std::string report(const std::string& name, std::int64_t frames_played) const;

private:
    const replay& run_;
    std::int64_t first_differing_frame_ = -1;
    state_digest expected_, found_;
    std::int64_t matched_ = 0;
    std::size_t next_digest_ = 0;
};
