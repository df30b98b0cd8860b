// What a run did, gathered frame by frame as it plays: where each scene began
// (the seek bar's marks), the stages played, the parts collected and where it
// ended. torlune-replay --info prints it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct scene_mark {
    std::int64_t frame = 0;  // the first frame of the scene
    int scene = 0;           // a scene_number
    int stage = 0;           // 1..3 for a stage's play, clear or game over; else 0
};

class replay_outline {
public:
    // Called after frame `frame` (0-based) has been played.
    void after_frame(std::int64_t frame);

    const std::vector<scene_mark>& marks() const { return marks_; }
    std::int64_t frames() const { return frames_; }
    int parts_collected() const { return parts_collected_; }
    // Lines of "name: value", for --info.
    std::vector<std::string> summary() const;

private:
    std::vector<scene_mark> marks_;
    std::int64_t frames_ = 0;
    int parts_collected_ = 0;
    bool ending_seen_ = false;
};
