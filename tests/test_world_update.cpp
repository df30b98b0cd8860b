#include <gtest/gtest.h>

#include <cstring>

#include "enemy/enemy.h"
#include "player/bullet.h"
#include "player/player.h"
#include "services/input.h"
#include "test_maps.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// An enemy that stands still and counts its updates; it can breed once.
class dummy : public enemy {
public:
    dummy(float x, float y, int* updates = nullptr) : enemy(potato_kind, x, y), updates(updates) {}
    void update() override
    {
        x_when_moved = x;
        if (updates) ++*updates;
        if (breed) {
            breed = false;
            current_world->enemies.push_back(std::make_unique<dummy>(x + 640, y, updates));
        }
    }
    void draw() override {}
    int* updates;
    bool breed = false;
    float x_when_moved = -1;  // where its own update found it
};

// An open 12 x 12 room inside a ring of walls.
stage_grid room() { return walled_room(12, 12); }

class WorldUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        std::memset(key_down, 0, sizeof key_down);
        std::memset(pad_down, 0, sizeof pad_down);
        stick_x = 0;
        current_world = std::make_unique<world>(room(), 0);
        player = player_record{};
        player.x = 352;
        player.y = 352;
    }
    void TearDown() override { current_world.reset(); }

    dummy& add(float x, float y, int* updates = nullptr)
    {
        current_world->enemies.push_back(std::make_unique<dummy>(x, y, updates));
        return static_cast<dummy&>(*current_world->enemies.back());
    }
};

TEST_F(WorldUpdate, ALivingEnemyPushesAlongTheShallowerOverlapAndCostsAir)
{
    add(352 + 50, 352 + 10);
    current_world->update_world();
    EXPECT_FLOAT_EQ(player.x, 352 - 14);
    EXPECT_EQ(player.air, full_air - enemy_kinds[potato_kind].contact_damage);
}

TEST_F(WorldUpdate, EqualOverlapsPushUpWhenCentresMeet)
{
    add(352, 352);
    current_world->update_world();
    // Pushed up by 64, then one frame of gravity.
    EXPECT_NEAR(player.y, 352 - 64 + 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(player.x, 352);
}

TEST_F(WorldUpdate, TouchingExactlyAtTheHalfSizeSumIsNoContact)
{
    add(352 + 64, 352);
    current_world->update_world();
    EXPECT_EQ(player.air, 1000);
    EXPECT_FLOAT_EQ(player.x, 352);
}

TEST_F(WorldUpdate, ADyingEnemyNeitherHurtsNorPushesButStillUpdates)
{
    int updates = 0;
    add(352 + 50, 352 + 10, &updates).life = 0;
    current_world->update_world();
    EXPECT_EQ(player.air, 1000);
    EXPECT_FLOAT_EQ(player.x, 352);
    EXPECT_EQ(updates, 1);
}

TEST_F(WorldUpdate, UnlimitedAirStillPushes)
{
    player.infinite_air = true;
    add(352 - 50, 352 - 10);
    current_world->update_world();
    EXPECT_FLOAT_EQ(player.x, 352 + 14);
    EXPECT_EQ(player.air, 1000);
}

TEST_F(WorldUpdate, SeveralContactsStartFromTheSamePositionAndAllHurt)
{
    add(352 + 50, 352 + 10);  // would push left by 14
    add(352 - 40, 352 + 10);  // pushes right by 24, and comes last
    current_world->update_world();
    EXPECT_FLOAT_EQ(player.x, 352 + 24);
    EXPECT_EQ(player.air, full_air - 2 * enemy_kinds[potato_kind].contact_damage);
}

TEST_F(WorldUpdate, FinishedEnemiesGoAndNewcomersAreReachedInTheSameWalk)
{
    int updates = 0;
    add(200, 200, &updates).death_timer = 0;
    add(200, 300, &updates).breed = true;
    current_world->update_world();
    EXPECT_EQ(current_world->enemies.size(), 2u);
    EXPECT_EQ(updates, 2) << "the breeder and its offspring";
    EXPECT_FLOAT_EQ(current_world->enemies.front()->y, 300);
}

TEST_F(WorldUpdate, EnemiesLoseOnlyTheSpeedOfTheAxisAWallCorrected)
{
    dummy& foe = add(64 + 20, 352);  // leaning into the left wall
    foe.vx = 3;
    foe.vy = 2;
    current_world->update_world();
    EXPECT_FLOAT_EQ(foe.x, 96);
    EXPECT_EQ(foe.vx, 0);
    EXPECT_EQ(foe.vy, 2);
}

TEST_F(WorldUpdate, AnEnemyIsPushedOutOfTheWallsBeforeItMoves)
{
    dummy& foe = add(64 + 20, 352);  // leaning into the left wall
    current_world->update_world();
    EXPECT_FLOAT_EQ(foe.x_when_moved, 96) << "the enemy moved from inside the wall";
}

TEST_F(WorldUpdate, ThePlayerLandsOnAPlatform)
{
    current_world->grid[8][5] = cell_wall;
    player.y = 8 * 64 - 32 - 1;  // just above the platform
    player.vy = 5;
    current_world->update_world();
    EXPECT_FLOAT_EQ(player.y, 8 * 64 - 32);
    EXPECT_EQ(player.vy, 0);
}

TEST_F(WorldUpdate, ASidewaysWallLeavesTheVerticalSpeed)
{
    current_world->grid[5][6] = cell_wall;
    player.x = 6 * 64 - 32 + 3;  // three pixels into the wall on the right
    current_world->update_world();
    EXPECT_FLOAT_EQ(player.x, 6 * 64 - 32);
    EXPECT_NEAR(player.vy, 0.1f, 1e-6);
}

}  // namespace

TEST_F(WorldUpdate, AShoveNeverLeavesThePlayerInsideAWall)
{
    struct shove {
        float player_x, player_y, enemy_x, enemy_y;
        float expected_x, expected_y;
    };
    // A single wall cell at row 3, column 5 (x 320..384, y 192..256).
    const shove cases[] = {
        {420, 224, 430, 224, 416, 224},  // sideways into it: box ends at its right face
        {352, 292, 352, 302, 352, 288},  // upward into it: box ends under it
        {200, 224, 210, 224, 146, 224},  // a shove through open cells is the usual one
    };
    for (const shove& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player_x << "," << c.player_y);
        stage_grid grid = room();
        grid[3][5] = cell_wall;
        current_world = std::make_unique<world>(grid, 0);
        player = player_record{};
        player.x = c.player_x;
        player.y = c.player_y;
        add(c.enemy_x, c.enemy_y);
        current_world->update_world();
        EXPECT_NEAR(player.x, c.expected_x, 0.5f);
        EXPECT_NEAR(player.y, c.expected_y, 0.5f);
        EXPECT_FALSE(current_world->is_wall(int(player.y / 64), int(player.x / 64)));
    }
}

// The mend is for a player who would end the frame inside a wall; when the
// shove, the player's own move and the push-out already end clear of it, that
// order decides, as for a player running back into the enemy that shoved it.
TEST_F(WorldUpdate, AShoveThePushOutUndoesIsLeftToThePushOut)
{
    // A single wall cell at row 3, column 5 (x 320..384); the player stands
    // against its right face and runs right into an enemy 30 pixels away.
    stage_grid grid = room();
    grid[3][5] = cell_wall;
    current_world = std::make_unique<world>(grid, 0);
    player.x = 416;
    player.y = 224;
    add(446, 224);
    key_down[key_code_right] = 1;
    current_world->update_world();
    // Shoved 34 left to 382, run 4 right to 386, pushed out to the face: 416.
    EXPECT_FLOAT_EQ(player.x, 416);
    EXPECT_FALSE(current_world->is_wall(int(player.y / 64), int(player.x / 64)));
}
