// The spider's lair as shipped: a player who waits at the start meets the spider.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "enemy/enemy.h"
#include "enemy/enemy_classes.h"
#include "player/player.h"
#include "services/random.h"
#include "test_program_frames.h"
#include "world/stage.h"
#include "world/world.h"

namespace {

constexpr int fifteen_seconds = 15 * 60;

const enemy* find_spider()
{
    for (const auto& foe : current_world->enemies)
        if (foe->kind == boss_kind) return foe.get();
    return nullptr;
}

// The frame on which the spider first stands on screen, with the player idle
// on the starting ledge and unlimited air on; -1 when it never comes.
int spider_arrival(unsigned int seed, float& last_x, float& last_y)
{
    program_test::forget_input();
    game_srand(seed);
    bossStage lair;
    EXPECT_TRUE(lair.loaded());
    player.infinite_air = true;
    const enemy* spider = find_spider();
    EXPECT_NE(spider, nullptr);
    if (!spider) return -1;
    for (int frame = 0; frame < fifteen_seconds; ++frame) {
        lair.update();
        last_x = spider->x;
        last_y = spider->y;
        if (spider->on_screen) return frame;
    }
    return -1;
}

}  // namespace

TEST(WorldLair, TheSpiderFindsAPlayerWaitingAtTheStartWithinFifteenSeconds)
{
    ensure_headless_kit();
    std::ostringstream arrivals;
    for (unsigned int seed = 1; seed <= 20; ++seed) {
        float x = 0, y = 0;
        int frame = spider_arrival(seed, x, y);
        EXPECT_GE(frame, 0) << "seed " << seed << ": the spider stayed at " << x << "," << y;
        arrivals << (seed > 1 ? " " : "") << frame;
    }
    boss_defeated = false;
    RecordProperty("arrival_frames", arrivals.str());
    std::printf("spider on screen at frames: %s\n", arrivals.str().c_str());
}
