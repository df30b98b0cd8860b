#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "enemy/enemy.h"
#include "enemy/enemy_classes.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "services/input.h"
#include "services/random.h"
#include "test_maps.h"
#include "test_support.h"
#include "world/stage.h"
#include "world/world.h"

namespace {

// A walled map of the given size; `extra` cells (column, row, value) inside.
std::string map_text(int columns, int rows, std::vector<std::array<int, 3>> extra = {})
{
    stage_grid grid = walled_room(columns, rows);
    // Extras name the column first, but the grid is indexed by row first: {5, 10, 12} puts the
    // value 12 at grid[10][5].
    for (auto [c, r, v] : extra) grid[r][c] = v;
    return stage_file_text(grid);
}

class WorldStages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        // Input state is global too; a key or stick left active by another test would move the
        // player and spoil the exact positions expected below.
        std::memset(key_down, 0, sizeof key_down);
        std::memset(pad_down, 0, sizeof pad_down);
        stick_x = 0;
        home = std::filesystem::current_path();
        folder = test_temp_dir() + "/stages";
        write_fixture("stages/media/stage/stage1.csv", map_text(12, 31));
        // The single 12 is a part, which gives stage(1) something left to collect, while stage(0)
        // reads stage1.csv and has nothing.
        write_fixture("stages/media/stage/stage2.csv", map_text(12, 31, {{5, 10, 12}}));
        write_fixture("stages/media/stage/stage3.csv", map_text(34, 20));
        std::filesystem::current_path(folder);
        current_world.reset();
        boss_defeated = false;
    }
    void TearDown() override
    {
        // The working directory belongs to the whole process, so later tests would resolve their
        // relative paths in here without this.
        std::filesystem::current_path(home);
        current_world.reset();
        boss_defeated = false;
    }
    std::filesystem::path home;
    std::string folder;
};

TEST_F(WorldStages, AStageWithoutPartsIsClearedBeforeAnythingMoves)
{
    stage s(0);
    ASSERT_TRUE(s.loaded());
    EXPECT_FLOAT_EQ(player.x, 64);
    EXPECT_FLOAT_EQ(player.y, 1792);
    EXPECT_EQ(current_world->parts_left, 0);
    EXPECT_EQ(s.update(), 1);
    EXPECT_EQ(s.frame_count, 0);
    EXPECT_EQ(player.frame_count, 0) << "the world was not updated";
}

TEST_F(WorldStages, RunsUntilTheAirIsGone)
{
    stage s(1);
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(current_world->parts_left, 1);
    EXPECT_EQ(s.update(), 0);
    EXPECT_EQ(s.frame_count, 1);
    EXPECT_EQ(player.frame_count, 1);
    EXPECT_FLOAT_EQ(player.x, 96) << "the first update moves the start to the clamp";

    player.air = 0;
    EXPECT_EQ(s.update(), -1);
    EXPECT_EQ(player.state, player_state::dying);
    EXPECT_EQ(s.frame_count, 1);
    EXPECT_EQ(player.frame_count, 1);
}

TEST_F(WorldStages, DestroyingTheStageReleasesItsWorld)
{
    {
        stage s(0);
        ASSERT_TRUE(current_world);
    }
    EXPECT_FALSE(current_world);
}

TEST_F(WorldStages, AStageWhoseFileIsMissingIsNotPlayed)
{
    std::filesystem::current_path(test_temp_dir());
    player = player_record{};
    player.x = 500;
    stage s(0);
    EXPECT_FALSE(s.loaded());
    EXPECT_FALSE(current_world);
    EXPECT_FLOAT_EQ(player.x, 500) << "no start-of-stage reset";
}

TEST_F(WorldStages, TheLairIsNotClearedWhileTheSpiderHasNotDroppedItsParts)
{
    bossStage lair;
    ASSERT_TRUE(lair.loaded());
    ASSERT_TRUE(lair.boss_in_world());
    EXPECT_FLOAT_EQ(player.x, 320);
    EXPECT_FLOAT_EQ(player.y, 960);
    EXPECT_EQ(current_world->parts_left, 0);
    EXPECT_EQ(lair.update(), 0);
    EXPECT_EQ(lair.frame_count, 1);

    boss_defeated = true;
    EXPECT_EQ(lair.update(), 1);
    EXPECT_EQ(lair.frame_count, 2) << "the lair counts the frame in which it ends";
}

TEST_F(WorldStages, TheSpidersDefeatGivesFreeAirAndItsRemovalIsNoticed)
{
    bossStage lair;
    ASSERT_TRUE(lair.boss_in_world());
    auto& foes = current_world->enemies;
    auto boss =
        std::find_if(foes.begin(), foes.end(), [&](const auto& foe) { return foe->serial == lair.boss_serial; });
    ASSERT_NE(boss, foes.end());
    (*boss)->life = 0;
    lair.update();
    EXPECT_TRUE(player.infinite_air);

    player.infinite_air = false;
    foes.erase(
        std::find_if(foes.begin(), foes.end(), [&](const auto& foe) { return foe->serial == lair.boss_serial; }));
    EXPECT_FALSE(lair.boss_in_world());
    lair.update();
    EXPECT_FALSE(player.infinite_air) << "a removed boss is never read";
}

// The frame's shot takes the last 30 air while the player stands on the last part.
void lose_the_last_air_on_the_last_part()
{
    if (current_world->parts_left == 0) {
        current_world->items.push_back(std::make_unique<parts>(player.x, player.y, 0));
        current_world->parts_left = 1;
    }
    for (const auto& thing : current_world->items) {
        player.x = thing->x;
        player.y = thing->y;
    }
    current_world->enemy_bullets.push_back(bullet{player.x, player.y, 0.0f, plant_bullet});  // 50 air
    player.air = 30;
}

TEST_F(WorldStages, TheLastPartAndTheLastAirInOneFrameClearTheStage)
{
    // A stage asks for its parts before its air, on the frame after the world's.
    stage s(1);
    ASSERT_TRUE(s.loaded());
    ASSERT_EQ(current_world->parts_left, 1);
    lose_the_last_air_on_the_last_part();
    EXPECT_EQ(s.update(), stage_running);
    EXPECT_EQ(current_world->parts_left, 0);
    EXPECT_LE(player.air, 0);
    EXPECT_EQ(s.update(), stage_cleared);
    EXPECT_NE(player.state, player_state::dying);
}

TEST_F(WorldStages, TheLastPartAndTheLastAirInOneFrameClearTheLairOnceTheSpiderIsBeaten)
{
    // The lair asks after the world's frame, the parts (and the spider) before the air.
    bossStage lair;
    ASSERT_TRUE(lair.loaded());
    boss_defeated = true;
    lose_the_last_air_on_the_last_part();
    EXPECT_EQ(lair.update(), stage_cleared);
    EXPECT_EQ(current_world->parts_left, 0);
    EXPECT_LE(player.air, 0);
    EXPECT_NE(player.state, player_state::dying);
}

// A killed potato that notes which world was current while it was deleted.
class teardown_probe : public potato {
public:
    // Zero life makes the probe count as killed. The pointer behind `seen` must outlive the probe,
    // because the destructor writes through it.
    teardown_probe(float x, float y, const world** seen) : potato(x, y), seen(seen) { life = 0; }
    ~teardown_probe() override { *seen = current_world.get(); }
    const world** seen;
};

TEST_F(WorldStages, AWorldIsNoLongerCurrentWhileItDiesSoItsDeadDropNothing)
{
    unsigned seed = 1;
    for (;; ++seed) {  // a seed whose first draw would be a drop
        game_srand(seed);
        if (game_rand() % 5 == 0) break;
    }
    const world* seen_by_stage_end = reinterpret_cast<const world*>(1);
    const world* seen_by_replacement = reinterpret_cast<const world*>(1);
    {
        stage s(0);
        ASSERT_TRUE(s.loaded());
        current_world->enemies.push_back(std::make_unique<teardown_probe>(200, 200, &seen_by_stage_end));
        game_srand(seed);
    }
    EXPECT_EQ(seen_by_stage_end, nullptr);
    EXPECT_FALSE(current_world);

    stage first(1);
    ASSERT_TRUE(first.loaded());
    current_world->enemies.push_back(std::make_unique<teardown_probe>(200, 200, &seen_by_replacement));
    game_srand(seed);
    ASSERT_TRUE(create_world("media/stage/stage1.csv", 0));
    EXPECT_EQ(seen_by_replacement, nullptr) << "the old world dies before the new one moves in";
    EXPECT_TRUE(current_world->items.empty());
    EXPECT_EQ(current_world->parts_left, 0);
}

}  // namespace
