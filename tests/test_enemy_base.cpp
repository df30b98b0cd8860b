#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "enemy/enemy_classes.h"
#include "item/item.h"
#include "kit/kit.h"
#include "services/random.h"
#include "test_enemy_arena.h"

namespace {

// Swaps a kind's pictures for one red square, so the screen shows when it was drawn.
struct red_kind {
    // Keeps a copy of the kind's animations before replacing them with one animation of one
    // picture. red_picture clears the screen, so build this before drawing.
    red_kind(int kind, int size) : kind(kind), saved(enemy_anims[kind]) { enemy_anims[kind] = {{red_picture(size)}}; }
    ~red_kind() { enemy_anims[kind] = saved; }
    int kind;
    std::vector<std::vector<int>> saved;
};

// Reads the screen as drawn so far, so it must follow the frame under test and come before the
// next clear.
bool red_at(float x, float y) { return kit::screen_pixel(static_cast<int>(x), static_cast<int>(y)) == red; }

}  // namespace

TEST(EnemyMedia, LoadingFillsTheKindsAndSplitsTheSheets)
{
    ensure_headless_kit();
    load_enemy_media();
    // One list per kind, in index order, with one picture count per animation: kind 3 has two
    // animations, of 35 and 22 pictures.
    const std::vector<std::vector<std::size_t>> pictures = {{24}, {22}, {2}, {35, 22}, {2, 12}, {5, 5, 5}, {4}};
    for (int k = 0; k < enemy_kind_count; ++k) {
        // Fatal on purpose: a wrong number of animations would make the inner loop index past the
        // end.
        ASSERT_EQ(enemy_anims[k].size(), pictures[k].size()) << "kind " << k;
        for (std::size_t a = 0; a < pictures[k].size(); ++a) {
            EXPECT_EQ(enemy_anims[k][a].size(), pictures[k][a]) << "kind " << k << " anim " << a;
        }
    }
}

// What no behaviour test pins down: the lives of the fugu, the mushroom and
// the flower, and every contact damage. The sizes are checked by placement
// (a map cell, the spider's corner, the brood's launch), the other lives by
// kills: the potato's by shots, the bee's by damage, the spider's and the
// brood's where they are made.
TEST(EnemyTable, HoldsTheLivesAndContactDamagesNoOtherTestSees)
{
    EXPECT_EQ(enemy_kinds[fugu_kind].life, 100);
    EXPECT_EQ(enemy_kinds[kinoko_kind].life, 200);
    EXPECT_EQ(enemy_kinds[flower_kind].life, 150);
    // Indexed by kind number, so a reordered enumeration needs this list reordered too.
    const int contact[enemy_kind_count] = {4, 3, 1, 4, 1, 7, 1};
    for (int k = 0; k < enemy_kind_count; ++k) EXPECT_EQ(enemy_kinds[k].contact_damage, contact[k]) << "kind " << k;
}

// A row that a new kind gets wrong fails here rather than in play.
TEST(EnemyTable, EveryRowCanBeLoadedAndPlacedAsItSays)
{
    std::set<int> cells = {cell_open, cell_wall, cell_small_tank, cell_big_tank, cell_part};
    for (int k = 0; k < enemy_kind_count; ++k) {
        const enemy_kind& row = enemy_kinds[k];
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.sheets[0], nullptr);
        EXPECT_GT(row.sheet.count, 0);
        EXPECT_LE(row.sheet.count, row.sheet.across * row.sheet.down);
        EXPECT_LT(row.split_at, row.sheet.count);
        EXPECT_EQ(row.map_cell != 0, row.make != nullptr) << "a map cell needs a way to make the kind there";
        if (row.map_cell != 0) {
            EXPECT_TRUE(cells.insert(row.map_cell).second) << "cell " << row.map_cell << " is taken";
            EXPECT_FALSE(row.lair_only) << "the lair's pictures alone would hold a kind placed on any map";
        }
    }
}

TEST(EnemyMedia, MapCellsMakeTheirKindsWithTheBoxOnTheCell)
{
    enemy_arena arena;
    // The numbers the shipped stage files hold.
    const struct {
        int cell, kind;
    } table[] = {{2, potato_kind}, {3, kinoko_kind}, {4, fugu_kind}, {5, bee_kind}, {6, flower_kind}};
    for (auto c : table) {
        EXPECT_EQ(enemy_kind_of_cell(c.cell), c.kind);
        auto made = make_map_enemy(c.cell, 5, 3);
        ASSERT_TRUE(made) << "cell " << c.cell;
        EXPECT_EQ(made->kind, c.kind);
        EXPECT_EQ(made->x, 5 * 64 + 32);
        EXPECT_EQ(made->y, 3 * 64 + 32);
        EXPECT_EQ(made->life, enemy_kinds[c.kind].life);
        EXPECT_EQ(made->death_timer, -1);
        EXPECT_EQ(made->facing, -1);
    }
    const int not_enemies[] = {cell_open, cell_wall, 7, cell_small_tank, cell_part, -3};
    for (int other : not_enemies) EXPECT_FALSE(make_map_enemy(other, 5, 3));
    auto f = make_map_enemy(map_cell_of(flower_kind), 1, 1);
    ASSERT_NE(dynamic_cast<flower*>(f.get()), nullptr);
    EXPECT_EQ(dynamic_cast<flower*>(f.get())->shot_timer, 30);
    auto a = make_map_enemy(map_cell_of(potato_kind), 1, 1), b = make_map_enemy(map_cell_of(potato_kind), 1, 1);
    EXPECT_NE(a->serial, b->serial);
}

TEST(EnemyDeath, AHitToExactlyZeroKillsAndTheBodyBlinksForSixtyFrames)
{
    enemy_arena arena;
    // Made after the arena, whose constructor may load the enemy media and would then overwrite
    // the red picture.
    red_kind pictures(bee_kind, 64);
    enemy& bee_body = arena.add<enemy>(bee_kind, 200.0f, 200.0f);
    bee_body.damage(30);
    arena.frame();
    EXPECT_EQ(bee_body.death_timer, -1);
    bee_body.damage(20);  // exactly 0 left
    ASSERT_EQ(bee_body.life, 0);

    // The frame of the killing hit is frame 0; the body is gone in frame 60.
    for (int frame = 0; frame < 60; ++frame) {
        ClearDrawScreen();
        arena.frame();
        ASSERT_TRUE(arena.holds(&bee_body)) << "frame " << frame;
        // The timer reads 59 after frame 0 and 0 after frame 59. The enemy pass tests for 0 before
        // it updates, so the body is still held and drawn in that last frame and goes in the next
        // pass.
        EXPECT_EQ(bee_body.death_timer, 59 - frame);
        EXPECT_EQ(red_at(200, 200), bee_body.tick % 2 == 0) << "tick " << bee_body.tick;
    }
    ClearDrawScreen();
    arena.frame();
    // The bee has been destroyed by now, so bee_body serves only as an address to compare, not to
    // read from.
    EXPECT_FALSE(arena.holds(&bee_body));
    EXPECT_FALSE(red_at(200, 200));
}

TEST(EnemyDeath, ALivingEnemyIsDrawnEveryFrameAndItsClockRuns)
{
    enemy_arena arena;
    red_kind pictures(bee_kind, 64);
    enemy& e = arena.add<enemy>(bee_kind, 200.0f, 200.0f);
    for (int frame = 0; frame < 4; ++frame) {
        ClearDrawScreen();
        arena.frame();
        EXPECT_TRUE(red_at(200, 200)) << "frame " << frame;
        // draw() advances this clock, so one arena frame adds exactly one.
        EXPECT_EQ(e.anim_tick, frame + 1);
    }
}

// Both limits are exclusive: x must lie between -30 and 670, y between -30 and 510. A visible
// enemy goes from tick 7 to 8; a hidden one returns to animation 0 with its tick restarted, and
// the same call then counts it to 1.
TEST(EnemyDrawing, TheVisibleAreaIsStrictAndOffScreenRewindsTheAnimation)
{
    enemy_arena arena;
    const struct {
        float x, y;
        bool visible;
    } table[] = {
        {-30, 200, false}, {-29.5f, 200, true}, {669.5f, 200, true}, {670, 200, false},
        {200, -30, false}, {200, -29.5f, true}, {200, 509.5f, true}, {200, 510, false},
    };
    for (auto c : table) {
        enemy e(3, c.x, c.y);
        e.anim = 1;
        e.anim_tick = 7;
        e.draw();
        EXPECT_EQ(e.on_screen, c.visible) << c.x << "," << c.y;
        EXPECT_EQ(e.anim, c.visible ? 1 : 0);
        EXPECT_EQ(e.anim_tick, c.visible ? 8 : 1);
    }
}

// Left and top keep a whole 64-pixel cell free plus half the box, right and bottom only half the
// box. Kind 0, with a half size of 32, stops at 96 on the left but at 2560 - 32 = 2528 on the
// right; kind 6, with 16, stops at 80 and 496.
TEST(EnemyUpdate, TheMapKeepsAMarginOnTheLeftAndTopOnly)
{
    enemy_arena arena(40, 8);
    const struct {
        int kind;
        float x, y, want_x, want_y;
    } table[] = {
        {0, 10, 10, 96, 96},
        {0, 5000, 5000, 40 * 64 - 32, 8 * 64 - 32},
        {6, 10, 5000, 80, 8 * 64 - 16},
        {5, 5000, 10, 40 * 64 - 64, 128},
    };
    for (auto c : table) {
        enemy e(c.kind, c.x, c.y);
        e.update();
        EXPECT_EQ(e.x, c.want_x) << "kind " << c.kind;
        EXPECT_EQ(e.y, c.want_y) << "kind " << c.kind;
        EXPECT_EQ(e.tick, 1);
    }
}

// With the enemy at 200, a player at 201 turns it to 1, while one at exactly 200 leaves it at -1.
TEST(EnemyUpdate, FacingFollowsThePlayerStrictly)
{
    enemy_arena arena;
    const struct {
        float player_x;
        int facing;
    } table[] = {{201, 1}, {200, -1}, {100, -1}};
    for (auto c : table) {
        player.x = c.player_x;
        enemy e(0, 200, 200);
        e.update();
        EXPECT_EQ(e.facing, c.facing) << c.player_x;
    }
}

TEST(EnemyDrops, AKilledKindLeavesAPartOneTimeInFive)
{
    int dropped = 0, kept = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        enemy_arena arena;
        game_srand(seed);
        const bool expect_drop = game_rand() % 5 == 0;
        const int expect_picture = game_rand() % 31;
        auto p = make_map_enemy(map_cell_of(potato_kind), 3, 3);
        p->damage(100);
        const float x = p->x, y = p->y;
        game_srand(seed);
        p.reset();
        auto& items = current_world->items;
        if (expect_drop) {
            ++dropped;
            ASSERT_EQ(items.size(), 1u) << "seed " << seed;
            auto* part = dynamic_cast<parts*>(items.front().get());
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->x, x);
            EXPECT_EQ(part->y, y);
            EXPECT_EQ(part->picture_index, expect_picture);
            EXPECT_EQ(current_world->parts_left, 1);
        } else {
            ++kept;
            EXPECT_TRUE(items.empty()) << "seed " << seed;
            EXPECT_EQ(current_world->parts_left, 0);
        }
    }
    EXPECT_GT(dropped, 0);
    EXPECT_GT(kept, 0);
}

TEST(EnemyDrops, TheLivingLeaveNothingAndDrawNoChance)
{
    enemy_arena arena;
    game_srand(9);
    const int first = game_rand();
    game_srand(9);
    for (const enemy_kind& row : enemy_kinds)
        if (row.map_cell != 0) make_map_enemy(row.map_cell, 3, 3).reset();
    {
        small_spi expired(100, 100, 0, 0);
    }  // destroyed alive, like an expired spider
    EXPECT_TRUE(current_world->items.empty());
    EXPECT_EQ(current_world->parts_left, 0);
    EXPECT_EQ(game_rand(), first);
}

TEST(EnemyDrops, AKilledSmallSpiderLeavesASmallTankNotAPart)
{
    unsigned seed = 1;
    for (;; ++seed) {  // a seed whose first draw is a drop
        game_srand(seed);
        if (game_rand() % 5 == 0) break;
    }
    enemy_arena arena;
    auto spider = std::make_unique<small_spi>(100.0f, 100.0f, 0.0f, 0.0f);
    spider->damage(50);
    // Seeded only now, so the arena and the spider's constructor cannot use up the draw that gives
    // the drop.
    game_srand(seed);
    spider.reset();
    ASSERT_EQ(current_world->items.size(), 1u);
    auto* tank = dynamic_cast<bombe_small*>(current_world->items.front().get());
    ASSERT_NE(tank, nullptr);
    // The tank appears 16 pixels right of and below the spider's position.
    EXPECT_EQ(tank->x, 116);
    EXPECT_EQ(tank->y, 116);
    EXPECT_EQ(current_world->parts_left, 0);
}

TEST(EnemyShot, ABulletJoinsTheWorldWithItsSound)
{
    enemy_arena arena;
    use_fixture_shot_sound();
    // Starts a new frame, so the count below sees this shot's sound alone.
    ScreenFlip();
    enemy_shot(10, 20, 1.5f, bee_bullet);
    auto shots = arena.shots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].x, 10);
    EXPECT_EQ(shots[0].y, 20);
    EXPECT_EQ(shots[0].angle, 1.5f);
    EXPECT_EQ(shots[0].kind, bee_bullet);
    EXPECT_EQ(plays_of("enemy_shoot.wav"), 1);
}

TEST(EnemyDeath, TheWorldUpdateRemovesTheBodySixtyFramesAfterTheKill)
{
    enemy_arena arena(10, 8);
    enemy& p = arena.add(make_map_enemy(map_cell_of(potato_kind), 2, 6));
    current_world->update_world();
    current_world->update_world();
    ASSERT_TRUE(p.on_screen);
    p.damage(100);
    for (int frame = 0; frame < 60; ++frame) {
        current_world->update_world();  // frame 0 is the frame of the kill
        ASSERT_TRUE(arena.holds(&p)) << "frame " << frame;
    }
    current_world->update_world();
    EXPECT_FALSE(arena.holds(&p));
}
