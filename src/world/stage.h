// A playable level: an ordinary stage or the spider's lair.
#pragma once

#include <cstdint>
#include <string>

class enemy;

// What a stage's frame ends in.
enum stage_result : int {
    stage_failed = -1,  // the air ran out, or there is no world to play
    stage_running = 0,
    stage_cleared = 1,  // every part collected (and, in the lair, the spider beaten)
};

// The stage file of a stage index (0 for the first): "media/stage/stage1.csv" ...
std::string stage_file_name(int stage_index);

// A stage builds its world (current_world) and places the player on its start
// cell when made, and releases the world when destroyed.
class stage {
public:
    explicit stage(int stage_index);
    virtual ~stage();  // releases the world
    stage(const stage&) = delete;
    stage& operator=(const stage&) = delete;

    // Called once per frame by the play scene, and never once it returned
    // anything but stage_running (the scene then shows its overlay, which
    // reuses frame_count). The base: cleared when no part is left, failed
    // (the player dying) when the air is gone, else one frame of the world,
    // counted in frame_count. An override decides the same three answers its
    // own way and counts frame_count for every world frame it runs.
    virtual stage_result update();

    // False when the stage file could not be played: no world was built and
    // the stage must not be updated.
    bool loaded() const { return loaded_; }

    int frame_count = 0;
    int stage_index = 0;

protected:
    bool loaded_ = false;
};

// The spider's lair: the third stage, with the spider placed in it.
class bossStage : public stage {
public:
    bossStage();
    // The world runs first; cleared only with every part collected and the
    // spider dead; once its life is gone the player's air is unlimited.
    stage_result update() override;

    // Non-owning: the world's enemy list owns the boss. Valid only while
    // boss_in_world() says so.
    enemy* boss_enemy = nullptr;
    std::uint64_t boss_serial = 0;
    bool boss_in_world() const;
};
