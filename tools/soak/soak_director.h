// The soak's player: seeded random input held for random stretches, and a
// director that steers the stage select toward the next stage and, once a
// stage has gone on long enough, helps it to its end (carries the figure to
// the parts, wounds the spider) so that every scene keeps coming round. Every
// fourth stage, the first included, it rises until the air runs out instead.
#pragma once

#include <array>
#include <cstdint>

#include "kit/kit.h"
#include "program/scenes.h"

class game;

struct soak_counts {
    std::array<std::int64_t, scene_count> frames_in{};  // frames run in each scene
    std::array<std::int64_t, scene_count> entered{};    // times each scene was entered
    std::int64_t helped_frames = 0;
};

// A small, fully specified generator, so a seed means the same run everywhere.
class soak_random {
public:
    explicit soak_random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

class soak_director {
public:
    soak_director(std::uint64_t seed, int patience);

    // Called after each frame: counts the scene the game is in and sets the
    // input (and any help) for the next frame.
    void after_frame(game& g);
    const soak_counts& counts() const { return counts_; }

private:
    void random_input(int percent_z);
    void steer_stage_select(game& g);
    void help_the_stage();
    void run_out_of_air();
    void send() const;

    soak_random random_;
    int patience_;
    soak_counts counts_;
    int last_scene_ = -1;
    std::int64_t frames_in_scene_ = 0;
    int hold_left_ = 0;  // frames the current random input still lasts
    unsigned char keys_[256] = {};
    DINPUT_JOYSTATE pad_;
    int select_target_ = 1;
    std::int64_t stages_started_ = 0;
    bool losing_ = false;  // this stage is played until the air runs out
};
