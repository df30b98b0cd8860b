// Every bullet's frame: hits first, then walls, then the screen's edge, and
// only a survivor moves.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "enemy/enemy.h"
#include "kit/kit.h"
#include "player/bullet.h"
#include "player/player.h"
#include "services/sound_effects.h"
#include "test_enemy_arena.h"
#include "test_maps.h"
#include "test_program_frames.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// A still enemy of kind 0 (64 x 64) that does nothing of its own.
class target : public enemy {
public:
    target(float x, float y) : enemy(potato_kind, x, y) {}
    void update() override {}
    void draw() override {}
};

class PlayerBullets : public ::testing::Test {
protected:
    void SetUp() override { ensure_headless_kit(); }
    void TearDown() override
    {
        player_bullets.clear();
        current_world.reset();
    }

    // An open map with the player at (320, 240): the camera stays at (0, 0).
    void open_map(stage_grid grid)
    {
        current_world = std::make_unique<world>(std::move(grid), 0);
        player = player_record{};
        player.x = 320;
        player.y = 240;
    }
};

TEST_F(PlayerBullets, AnEnemyShotOverlappingThePlayerHitsEvenInsideAWall)
{
    struct hit_case {
        const char* what;
        int kind;
        float x;
        bool infinite;
        int air_after;
    };
    // The player stands in cell (5, 5); cell (5, 6) to its right is a wall.
    const hit_case cases[] = {
        {"kind 1 inside the wall", 1, 388, false, 950},
        {"kind 2 inside the wall", 2, 388, false, 970},
        {"kind 3 inside the wall", 3, 388, false, 980},
        {"exactly at the reach: only the wall takes it", 1, 389, false, 1000},
        {"unlimited air: no loss, the shot is still spent", 1, 388, true, 1000},
    };
    for (const hit_case& c : cases) {
        SCOPED_TRACE(c.what);
        stage_grid grid = open_floor(12, 12);
        grid[5][6] = cell_wall;
        current_world = std::make_unique<world>(std::move(grid), 0);
        player = player_record{};
        player.x = 352;
        player.y = 352;
        player.infinite_air = c.infinite;
        current_world->enemy_bullets.push_back(bullet{c.x, 352, 0.0f, c.kind});
        update_bullets();
        EXPECT_EQ(player.air, c.air_after);
        EXPECT_TRUE(current_world->enemy_bullets.empty());
    }
}

TEST_F(PlayerBullets, AShotLeavesOnlyWhenItIsPastTheScreensEdge)
{
    struct edge_case {
        float x, y;
        bool stays;
    };
    const edge_case cases[] = {
        {645.0f, 100, true}, {645.01f, 100, false}, {-5.0f, 100, true}, {-5.01f, 100, false},
        {300, 485.0f, true}, {300, 485.01f, false}, {300, -5.0f, true}, {300, -5.01f, false},
    };
    for (const edge_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        open_map(open_floor(16, 12));
        player_bullets.assign(1, bullet{c.x, c.y, 0.0f, 0});
        current_world->enemy_bullets.assign(1, bullet{c.x, c.y, 0.0f, 1});
        update_bullets();
        ASSERT_EQ(player_bullets.size(), c.stays ? 1u : 0u);
        ASSERT_EQ(current_world->enemy_bullets.size(), c.stays ? 1u : 0u);
        if (c.stays) {
            EXPECT_FLOAT_EQ(player_bullets.front().x, c.x + 10) << "the player's shot flies 10 a frame";
            EXPECT_FLOAT_EQ(current_world->enemy_bullets.front().x, c.x + 8);
        }
    }
}

TEST_F(PlayerBullets, EveryKindFliesAtItsOwnSpeed)
{
    struct speed_case {
        const char* what;
        int kind;
        float step;  // pixels a frame
    };
    const speed_case cases[] = {
        {"the player's", player_bullet, 10},
        {"the flower's and the mushroom's", plant_bullet, 8},
        {"the bee's", bee_bullet, 16},
        {"the fugu's", fugu_bullet, 8},
    };
    constexpr float down = 1.5707964f;  // pi/2 as a float: straight down on screen
    for (const speed_case& c : cases) {
        SCOPED_TRACE(c.what);
        open_map(open_floor(16, 12));
        std::list<bullet>& shots = c.kind == player_bullet ? player_bullets : current_world->enemy_bullets;
        shots.assign({bullet{100, 100, 0.0f, c.kind}, bullet{500, 100, down, c.kind}});
        update_bullets();
        update_bullets();
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_FLOAT_EQ(shots.front().x, 100 + 2 * c.step);
        EXPECT_FLOAT_EQ(shots.front().y, 100);
        EXPECT_FLOAT_EQ(shots.back().x, 500);
        EXPECT_FLOAT_EQ(shots.back().y, 100 + 2 * c.step);
    }
}

TEST_F(PlayerBullets, TheEdgeFollowsTheCamera)
{
    // 40 x 20 cells; the player at (1000, 700) puts the camera at (680, 460).
    open_map(open_floor(40, 20));
    player.x = 1000;
    player.y = 700;
    player_bullets.push_back(bullet{680 + 645.0f, 900, 0.0f, 0});
    player_bullets.push_back(bullet{680 - 5.01f, 900, 0.0f, 0});
    player_bullets.push_back(bullet{1500, 460 - 5.01f, 0.0f, 0});
    player_bullets.push_back(bullet{1500, 460 + 485.01f, 0.0f, 0});
    update_bullets();
    ASSERT_EQ(player_bullets.size(), 1u);
    EXPECT_FLOAT_EQ(player_bullets.front().x, 680 + 655.0f);
}

TEST_F(PlayerBullets, ACellPastAShortRowOrOutsideTheMapStopsAShot)
{
    stage_grid grid = open_floor(16, 12);
    grid[3].resize(5);  // a ragged row: its missing cells count as wall
    open_map(std::move(grid));
    player_bullets.push_back(bullet{416, 224, 0.0f, 0});  // row 3, column 6: past its end
    player_bullets.push_back(bullet{416, 288, 0.0f, 0});  // row 4, column 6: open
    player_bullets.push_back(bullet{100, 224, 0.0f, 0});  // row 3, column 1: open
    update_bullets();
    ASSERT_EQ(player_bullets.size(), 2u);
    EXPECT_FLOAT_EQ(player_bullets.front().y, 288);
    EXPECT_FLOAT_EQ(player_bullets.back().x, 110);
}

TEST_F(PlayerBullets, APlayersShotHitsOnlyTheFirstLivingEnemyItTouches)
{
    open_map(open_floor(16, 12));
    use_fixture_shot_sound();
    const int saved_destroy = sound_effect_handles[sound_enemy_destroyed];
    sound_effect_handles[sound_enemy_destroyed] = sound_effect_handles[sound_enemy_shot];
    auto& foes = current_world->enemies;
    foes.push_back(std::make_unique<target>(500, 100));  // dying: the shot passes through
    foes.front()->life = 0;
    foes.push_back(std::make_unique<target>(510, 100));
    foes.push_back(std::make_unique<target>(515, 100));
    enemy& first_living = *std::next(foes.begin())->get();
    enemy& behind = *foes.back();

    ScreenFlip();
    player_bullets.assign(1, bullet{480, 100, 0.0f, 0});
    update_bullets();
    EXPECT_TRUE(player_bullets.empty());
    EXPECT_EQ(foes.front()->life, 0);
    EXPECT_EQ(first_living.life, 50);
    EXPECT_EQ(behind.life, 100) << "one enemy per shot";
    EXPECT_EQ(plays_of("enemy_shoot.wav"), 0) << "no destroy sound while it lives";

    player_bullets.assign(1, bullet{480, 100, 0.0f, 0});
    update_bullets();
    EXPECT_EQ(first_living.life, 0) << "a hit to exactly 0";
    EXPECT_EQ(behind.life, 100);
    EXPECT_EQ(plays_of("enemy_shoot.wav"), 1) << "the destroy sound";

    // 470 is 8 + 32 from 510 exactly: the strict test misses, and the corpse is skipped.
    first_living.life = 100;
    player_bullets.assign(1, bullet{470, 100, 3.1415927f, 0});
    update_bullets();
    EXPECT_EQ(first_living.life, 100);
    ASSERT_EQ(player_bullets.size(), 1u);
    EXPECT_NEAR(player_bullets.front().x, 460, 1e-4) << "it flew on to the left";
    sound_effect_handles[sound_enemy_destroyed] = saved_destroy;
}

}  // namespace
