// A playable level: an ordinary stage or the spider's lair.
#pragma once

#include <cstdint>

class enemy;

class stage {
public:
    explicit stage(int stage_index);
    virtual ~stage();  // releases the world
    stage(const stage&) = delete;
    stage& operator=(const stage&) = delete;

    virtual int update();  // 1 cleared, -1 failed, 0 running

    // False when the stage file could not be played: no world was built and
    // the stage must not be updated.
    bool loaded() const { return loaded_; }

    int frame_count = 0;
    int stage_index = 0;

protected:
    bool loaded_ = false;
};

class bossStage : public stage {
public:
    bossStage();
    int update() override;

    // Non-owning: the world's enemy list owns the boss. Valid only while
    // boss_in_world() says so.
    enemy* boss_enemy = nullptr;
    std::uint64_t boss_serial = 0;
    bool boss_in_world() const;
};
