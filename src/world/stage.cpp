// The ordinary stages and the spider's lair: building their world, and the
// per-frame test of whether the stage is cleared, lost or still running.
#include "world/stage.h"

#include <cstdio>

#include "enemy/enemy.h"
#include "kit/kit.h"
#include "player/player.h"
#include "world/world.h"

std::string stage_file_name(int stage_index)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%d%s", "media/stage/stage", stage_index + 1, ".csv");
    return name;
}

namespace {

constexpr float boss_left = 1800, boss_top = 960;

bool known_stage(int stage_index) { return stage_index >= 0 && stage_index < stage_count; }

}  // namespace

stage::stage(int index) : stage_index(index)
{
    if (!known_stage(index)) {
        std::string reason = "Stage " + std::to_string(index) + ": there is no such stage";
        kit::log(reason);
        printfDx((reason + "\n").c_str());
        return;
    }
    loaded_ = create_world(stage_file_name(index), index);
    if (loaded_) reset_player(stage_start_cells[index].column, stage_start_cells[index].row);
    frame_count = 0;
}

stage::~stage()
{
    // A stage that never loaded owns no world.
    if (loaded_) current_world.reset();
}

stage_result stage::update()
{
    if (!loaded_ || !current_world) return stage_failed;
    if (current_world->parts_left <= 0) return stage_cleared;
    if (player.air <= 0) {
        player.state = player_state::dying;
        return stage_failed;
    }
    current_world->update_world();
    ++frame_count;
    return stage_running;
}

bossStage::bossStage() : stage(boss_stage_index)
{
    if (!loaded_) return;
    std::unique_ptr<enemy> boss = make_boss(boss_left, boss_top);
    if (!boss) return;
    current_world->enemies.push_back(std::move(boss));
    boss_enemy = current_world->enemies.back().get();
    boss_serial = boss_enemy->serial;
}

namespace {

// The boss as the world still holds it, found by its serial; nullptr once removed.
enemy* boss_still_in_world(const enemy* boss, std::uint64_t serial)
{
    if (!boss || !current_world) return nullptr;
    for (const auto& foe : current_world->enemies) {
        if (foe->serial == serial) return foe.get();
    }
    return nullptr;
}

}  // namespace

bool bossStage::boss_in_world() const { return boss_still_in_world(boss_enemy, boss_serial) != nullptr; }

stage_result bossStage::update()
{
    if (!loaded_ || !current_world) return stage_failed;
    current_world->update_world();
    ++frame_count;
    if (current_world->parts_left <= 0 && boss_defeated) return stage_cleared;
    if (player.air <= 0) {
        player.state = player_state::dying;
        return stage_failed;
    }
    // From the frame the spider's life is gone, the player breathes freely.
    if (enemy* boss = boss_still_in_world(boss_enemy, boss_serial); boss && boss->life <= 0) {
        player.infinite_air = true;
    }
    return stage_running;
}
