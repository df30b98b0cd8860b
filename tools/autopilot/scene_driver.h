// Goes through the game's screens as a player would: past the title, the
// story and its pages, picks stage-select entries in the planned order, plays
// each stage with a stage_pilot, pages through the epilogue and watches the
// ending, and says when the planned play-through is over.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/stage_pilot.h"
#include "replay/input_script.h"

struct planned_stage {
    int entry = 1;               // stage-select entry: 1, 2, or 3 for the spider
    bool unlimited_air = false;  // switch M on at the start
};

// "1,2m,3m": entries in order, m for unlimited air; nullopt when malformed.
std::optional<std::vector<planned_stage>> read_plan(const std::string& text);

class scene_driver {
public:
    explicit scene_driver(std::vector<planned_stage> plan) : plan_(std::move(plan)) {}

    // The input for the frame in which `scene` runs with `scene_frame`
    // (the values the game will see), from the state the last frame left.
    script_input next_frame(int scene, int scene_frame);

    // True once the plan is played and the game rests where it should end:
    // on the stage select after the last stage, or on the title after the ending.
    bool finished() const { return finished_; }
    // Why the play-through cannot go on (a stage was lost); empty while it can.
    const std::string& failure() const { return failure_; }

private:
    bool tap(int key, int spacing, script_input& input);

    std::vector<planned_stage> plan_;
    std::size_t next_stage_ = 0;
    std::unique_ptr<stage_pilot> pilot_;
    bool been_to_ending_ = false;
    int rest_frames_ = 0;
    bool finished_ = false;
    std::string failure_;
    script_input last_;
    int frames_since_tap_ = 0;
};
