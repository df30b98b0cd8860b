/*
 * Drives the boss one frame at a time in a small arena and checks what each of its states does to
 * the world. A test builds an arena, adds the spider, forces or waits for a state, then steps
 * frames and reads the enemies, items and defeat flag that all of them share through
 * current_world. Where chance is involved, the test seeds the generator, runs the frame, seeds it
 * again and repeats the draws in the same order, so adding or moving a draw in the boss changes
 * the expected values here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "enemy/boss.h"
#include "enemy/enemy_classes.h"
#include "item/item.h"
#include "services/random.h"
#include "test_enemy_arena.h"

namespace {
int small_spiders()
{
    // Counts by what is still listed in the world, so small spiders that are dying but not yet
    // removed are included.
    int count = 0;
    for (auto& e : current_world->enemies) count += e->kind == small_spi_kind;
    return count;
}

// The boss near the player, its box at (256, 128), put into a state the way
// its own choice does: at the end of an update, before the drawing.
boss& boss_in_state(enemy_arena& arena, int state)
{
    // The two floats are the corner of its box; b.x and b.y are the centre, 64 further on each
    // axis, here (320, 192).
    boss& b = arena.add<boss>(256.0f, 128.0f);
    b.tick = 1;  // the next choice is far away
    b.anim = state;
    b.anim_tick = 0;
    b.draw();
    return b;
}
}  // namespace

TEST(EnemyBoss, ANewBossStandsOnItsCornerAndClearsTheDefeat)
{
    // Set first, so that the false read below can only come from making the boss.
    boss_defeated = true;
    auto b = make_boss(1800, 960);
    EXPECT_FALSE(boss_defeated);
    EXPECT_EQ(b->kind, boss_kind);
    // The arguments are a corner and the position is the centre: 1800 + 64 = 1864 and 960 + 64 =
    // 1024.
    EXPECT_EQ(b->x, 1864);
    EXPECT_EQ(b->y, 1024);
    EXPECT_EQ(b->life, 2000);
}

TEST(EnemyBoss, OneBroodSpawnsTwentyThreeSmallSpiders)
{
    enemy_arena arena;
    boss& b = boss_in_state(arena, 2);
    int frames = 0;
    // The cap of 300 ends the loop if the state never does; the frame count then fails the test
    // instead of hanging it.
    while (b.anim == 2 && frames < 300) {
        arena.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(small_spiders(), 23);
}

TEST(EnemyBoss, ALeapRisesEightAFrameFromItsTwentiethFrame)
{
    enemy_arena arena;
    boss& b = boss_in_state(arena, 1);
    const float y0 = b.y;
    // Runs 19 frames, numbered 1 to 19, in which the spider must not move; the next call is the
    // twentieth and the first that lifts it.
    for (int frame = 1; frame < 20; ++frame) arena.frame();
    EXPECT_EQ(b.y, y0);
    arena.frame();
    EXPECT_EQ(b.y, y0 - 8);
    EXPECT_EQ(b.vy, -8);
    // Twenty frames are already spent, so the whole leap lasts 71, of which 51 are run by this
    // loop.
    int frames = 20;
    while (b.anim == 1 && frames < 300) {
        arena.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 71);
}

TEST(EnemyBoss, ALeapStoppedByALowCeilingStaysUnderIt)
{
    // A ceiling a cell above the spider's box (rows 4 and 5 apart): the leap
    // reaches it, the push-out stops it, and nothing lifts it again.
    enemy_arena arena(40, 12);
    for (int column = 1; column < 39; ++column) current_world->grid[4][column] = cell_wall;
    // Cells are 64 pixels, so the underside of row 4 is the top of row 5, at 320. The box starts
    // with its top at 384, leaving 64 pixels: eight steps of 8, the first of them in frame 20.
    constexpr float ceiling_underside = 5 * 64;
    boss& b = arena.add<boss>(256.0f, 384.0f);
    b.tick = 1;
    b.anim = 1;
    b.anim_tick = 0;
    b.draw();
    int stopped_on = 0;
    float stopped_y = 0;
    for (int frame = 1; b.anim == 1 && frame < 300; ++frame) {
        arena.frame();
        SCOPED_TRACE(frame);
        // The spider also stands still before the rise, so a zero speed counts as the stop only
        // after frame 20.
        if (stopped_on == 0 && frame > 20 && b.vy == 0) {
            stopped_on = frame;
            stopped_y = b.y;
            EXPECT_EQ(stopped_y - 64, ceiling_underside) << "stopped against the ceiling";
        } else if (stopped_on != 0) {
            // From the stop to the end of the state both speed and height must stay put; a leap
            // that set its speed anew each frame would fail here.
            ASSERT_EQ(b.vy, 0);
            ASSERT_EQ(b.y, stopped_y);
        }
    }
    EXPECT_GT(stopped_on, 21) << "the leap never met the ceiling";
    EXPECT_LT(stopped_on, 60) << "too little of the leap was left to watch";
}

TEST(EnemyBoss, ABroodsFirstVelocityTakesItsSpeedThenItsSpreadFromTheDraws)
{
    enemy_arena arena;
    player.x = 600;  // below and to the right, away from the spider's reach
    player.y = 300;
    boss& b = boss_in_state(arena, 2);
    constexpr unsigned seed = 77;
    // Breeding draws nothing else, so every frame may start from the same seed.
    while (small_spiders() == 0) {
        ASSERT_EQ(b.anim, 2);
        // Seeding before each frame means that whichever frame spawns the first small spider takes
        // its two draws from the start of this sequence, where the lines below can repeat them.
        game_srand(seed);
        arena.frame();
    }
    const enemy& brood = *current_world->enemies.back();
    ASSERT_EQ(brood.kind, small_spi_kind);
    game_srand(seed);
    // The two draws stand in separate statements because their order matters: the first gives a
    // speed from 0 to 10, the second a turn of up to about 30 degrees to either side of the aim.
    const double speed = game_rand() * 10.0 / game_rand_max;                             // the first draw
    const double spread = (game_rand() - 16383) * std::numbers::pi / 3 / game_rand_max;  // the second
    const double aim = std::atan2(300.0 - b.y, 600.0 - b.x);
    EXPECT_NEAR(std::hypot(brood.vx, brood.vy), speed, 1e-5);
    // The player is to the lower right, an aim of roughly 21 degrees, so aim plus spread stays far
    // from the half turn where atan2 jumps and the angles can be compared directly.
    EXPECT_NEAR(std::atan2(brood.vy, brood.vx), aim + spread, 1e-5);
}

TEST(EnemyBoss, FarFromThePlayerItOnlyApproaches)
{
    enemy_arena arena;
    boss& b = arena.add<boss>(1900.0f, 100.0f);
    for (int frame = 0; frame < 500; ++frame) {
        const float x0 = b.x;
        arena.frame();
        ASSERT_EQ(b.anim, 0) << "frame " << frame;
        // Steps of 1.5 are exact in a float, so equality holds for all 500 frames, a walk of 750
        // pixels.
        ASSERT_EQ(b.x, x0 - 1.5f);
    }
    EXPECT_EQ(small_spiders(), 0);
}

TEST(EnemyBoss, KilledMidBroodItSpawnsNoMoreAndTheBroodVanishes)
{
    enemy_arena arena;
    boss& b = boss_in_state(arena, 2);
    while (small_spiders() < 3) arena.frame();
    b.damage(2000);
    arena.frame();
    EXPECT_TRUE(boss_defeated);
    // Still three after the frame that handled the killing blow, so that frame bred nothing more.
    const int brood = small_spiders();
    EXPECT_EQ(brood, 3);
    // These 59 frames keep the dying brood in the list; the sixtieth removes it together with the
    // spider.
    for (int frame = 0; frame < 59; ++frame) arena.frame();
    EXPECT_EQ(small_spiders(), brood);
    arena.frame();
    EXPECT_EQ(small_spiders(), 0);
    EXPECT_TRUE(current_world->enemies.empty());
    EXPECT_EQ(current_world->items.size(), 10u);  // the spider's parts only: the brood left alive
}

TEST(EnemyBoss, ItsDeathScattersTenPartsAroundItsCentre)
{
    enemy_arena arena;
    // Starting from 2 rather than 0 shows that the ten parts are added to the count, giving 12,
    // and do not replace it.
    current_world->parts_left = 2;
    boss& b = arena.add<boss>(256.0f, 128.0f);
    b.damage(2000);
    const float cx = b.x, cy = b.y;
    // Nothing may draw between this seed and the frame, or the replay below falls out of step.
    game_srand(4242);
    arena.frame();
    EXPECT_EQ(current_world->parts_left, 12);
    ASSERT_EQ(current_world->items.size(), 10u);

    game_srand(4242);
    for (auto& it : current_world->items) {
        // Integer division cuts toward zero, which makes the range lopsided: a draw of 0 gives
        // -1638300 / 32767 = -49, and 32767 gives 1638400 / 32767 = 50. Each part takes three
        // draws, in the order x, y, picture.
        const int dx = (game_rand() - 16383) * 100 / 32767;
        const int dy = (game_rand() - 16383) * 100 / 32767;
        const int picture = game_rand() % 31;
        auto* part = dynamic_cast<parts*>(it.get());
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->x, cx + dx);
        EXPECT_EQ(part->y, cy + dy);
        EXPECT_EQ(part->picture_index, picture);
        EXPECT_GE(part->x - cx, -49);
        EXPECT_LE(part->x - cx, 50);
        EXPECT_GE(part->y - cy, -49);
        EXPECT_LE(part->y - cy, 50);
    }
    // Blinking and removal are the base's; the parts come only once.
    for (int frame = 0; frame < 59; ++frame) arena.frame();
    EXPECT_TRUE(arena.holds(&b));
    EXPECT_EQ(current_world->items.size(), 10u);
    arena.frame();
    EXPECT_FALSE(arena.holds(&b));
    EXPECT_EQ(current_world->items.size(), 10u);
}

namespace {
using snapshot = std::vector<std::tuple<int, float, float, int, int>>;

snapshot fight(unsigned seed)
{
    enemy_arena arena;
    // Seeded after the arena is built and before the boss is added, so both runs enter the fight
    // at the same point of the sequence.
    game_srand(seed);
    boss& b = arena.add<boss>(256.0f, 128.0f);
    snapshot seen;
    for (int frame = 0; frame < 600; ++frame) {
        // Killed late enough for a brood to exist and early enough for the death to run its course
        // within the remaining 150 frames.
        if (frame == 450) b.damage(2000);
        arena.frame();
        // Samples frames 0, 50 and so on up to 550, twelve in all, which keeps the record short
        // yet shows where two runs part.
        if (frame % 50 != 0) continue;
        for (auto& e : current_world->enemies) {
            seen.emplace_back(e->kind, e->x, e->y, e->life, e->tick);
        }
    }
    // Item kinds are stored with 100 added to keep them apart from enemy kinds in the same list;
    // the 102 counted below is item kind 2.
    for (auto& i : current_world->items) seen.emplace_back(100 + i->kind, i->x, i->y, 0, 0);
    return seen;
}
}  // namespace

TEST(EnemyBoss, AFixedSeedRepeatsTheFight)
{
    const snapshot first = fight(2024);
    const snapshot second = fight(2024);
    EXPECT_EQ(first, second);
    // The fight must have had something to repeat: spiders and scattered parts.
    auto count_kind = [&](int kind) {
        return std::count_if(first.begin(), first.end(), [&](auto& t) { return std::get<0>(t) == kind; });
    };
    EXPECT_GT(count_kind(6), 0);
    EXPECT_EQ(count_kind(102), 10);
}
