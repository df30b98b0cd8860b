#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "enemy/enemy_classes.h"
#include "item/item.h"
#include "kit/kit.h"
#include "test_enemy_arena.h"

namespace {
float aim(float from_x, float from_y)
{
    // Subtracts in float, takes the angle in double and narrows the result, since the tests
    // compare it for equality. It reads the player as it stands at the call, so calling it before
    // or after a frame can give different angles.
    return static_cast<float>(
        std::atan2(static_cast<double>(player.y - from_y), static_cast<double>(player.x - from_x)));
}
}  // namespace

TEST(EnemyKinds, OffScreenOnlyTheFuguAndTheSmallSpiderAge)
{
    enemy_arena arena(40, 8);
    const struct {
        int cell;
        bool acts;
    } table[] = {{map_cell_of(potato_kind), false},
                 {map_cell_of(kinoko_kind), false},
                 {map_cell_of(fugu_kind), true},
                 {map_cell_of(bee_kind), false},
                 {map_cell_of(flower_kind), false}};
    std::vector<enemy*> placed;
    for (auto c : table) placed.push_back(&arena.add(make_map_enemy(c.cell, 31, 3)));
    enemy& spider = arena.add<small_spi>(2000.0f, 150.0f, 0.0f, 0.0f);
    // A dead one that acted would count down; these must not.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!table[i].acts) placed[i]->damage(1000);
    }
    std::vector<std::pair<float, float>> start;
    for (enemy* e : placed) start.emplace_back(e->x, e->y);

    for (int frame = 0; frame < 100; ++frame) arena.frame();

    for (std::size_t i = 0; i < placed.size(); ++i) {
        const enemy& e = *placed[i];
        EXPECT_FALSE(e.on_screen);
        EXPECT_EQ(e.tick, table[i].acts ? 100 : 0) << "cell " << table[i].cell;
        if (!table[i].acts) {
            EXPECT_EQ(e.death_timer, -1) << "cell " << table[i].cell;
            EXPECT_EQ(e.x, start[i].first);
            EXPECT_EQ(e.y, start[i].second);
        }
    }
    EXPECT_EQ(spider.tick, 100);
}

TEST(EnemyKinds, ThePotatoStepsTheWayItFacedThenTowardThePlayer)
{
    enemy_arena arena(10, 8);
    enemy& p = arena.add(make_map_enemy(map_cell_of(potato_kind), 2, 6));  // on the floor, left of the player
    arena.frame();                                                         // not yet seen: stands
    EXPECT_EQ(p.x, 160);
    arena.frame();  // starts facing left
    EXPECT_EQ(p.x, 158);
    arena.frame();
    EXPECT_EQ(p.x, 160);
    arena.frame();
    EXPECT_EQ(p.x, 162);
}

TEST(EnemyKinds, TheFuguFiresLeftFirstThenTowardThePlayer)
{
    enemy_arena arena(10, 8);
    use_fixture_shot_sound();
    enemy& f = arena.add(make_map_enemy(map_cell_of(fugu_kind), 2, 3));  // left of the player
    ASSERT_LT(f.x, player.x);
    ScreenFlip();
    arena.frame();
    ASSERT_EQ(arena.shots().size(), 1u);
    EXPECT_EQ(arena.shots()[0].kind, fugu_bullet);
    EXPECT_EQ(arena.shots()[0].angle, static_cast<float>(-std::numbers::pi));
    EXPECT_EQ(plays_of("enemy_shoot.wav"), 1);
    for (int frame = 1; frame < 20; ++frame) arena.frame();
    EXPECT_EQ(arena.shots().size(), 1u);
    arena.frame();
    ASSERT_EQ(arena.shots().size(), 2u);
    EXPECT_EQ(arena.shots()[1].angle, 0.0f);
    EXPECT_EQ(arena.shots()[1].kind, fugu_bullet);
}

TEST(EnemyKinds, TheFuguBobsWithTheSineOfWholeSeconds)
{
    enemy_arena arena(10, 8);
    fugu& f = arena.add<fugu>(300.0f, 250.0f);
    // Seconds are whole numbers of 60 ticks: 119 / 60 gives 1 and 120 / 60 gives 2, so the speed
    // jumps between these two frames instead of gliding.
    f.tick = 119;
    arena.frame();
    EXPECT_EQ(f.vy, static_cast<float>(5 * std::sin(1.0)));
    arena.frame();
    EXPECT_EQ(f.vy, static_cast<float>(5 * std::sin(2.0)));
}

TEST(EnemyKinds, TheBeeFliesAtThePlayerAndFiresABurstOfThree)
{
    enemy_arena arena(10, 8);
    enemy& b = arena.add(make_map_enemy(map_cell_of(bee_kind), 2, 2));
    arena.frame();  // first seen
    std::vector<int> shot_ticks;
    for (int frame = 0; frame < 130; ++frame) {
        const float x0 = b.x, y0 = b.y;
        const int tick = b.tick;
        const std::size_t before = arena.shots().size();
        arena.frame();
        // Aimed from where it stood at the player as its touch left it.
        const float a = aim(x0, y0);
        EXPECT_NEAR(std::hypot(b.x - x0, b.y - y0), 1.0, 1e-4);
        if (arena.shots().size() > before) {
            shot_ticks.push_back(tick);
            const bullet s = arena.shots().back();
            EXPECT_EQ(s.kind, bee_bullet);
            EXPECT_EQ(s.angle, a);
            EXPECT_EQ(s.x, b.x);
            EXPECT_EQ(s.y, b.y);
        }
    }
    EXPECT_EQ(shot_ticks, (std::vector<int>{0, 3, 6, 120, 123, 126}));
}

TEST(EnemyKinds, TheKinokoEmergesBeforeItWalksAndThenFansElevenShots)
{
    enemy_arena arena(10, 8);
    use_fixture_shot_sound();
    enemy& k = arena.add(make_map_enemy(map_cell_of(kinoko_kind), 2, 6));
    int draws_to_emerge = 0;
    while (k.anim == 0 && draws_to_emerge < 200) {
        arena.frame();
        if (k.on_screen) ++draws_to_emerge;
        if (k.anim == 0) {
            EXPECT_EQ(k.x, 160);
        }
    }
    EXPECT_EQ(draws_to_emerge, 70);  // 35 pictures, two frames each
    EXPECT_TRUE(arena.shots().empty());

    int frames = 0;
    while (arena.shots().empty() && frames < 200) {
        ScreenFlip();
        arena.frame();
        ++frames;
    }
    ASSERT_EQ(arena.shots().size(), 11u);
    EXPECT_EQ(k.tick, 121);  // fired on the update that saw tick 120
    EXPECT_EQ(plays_of("enemy_shoot.wav"), 11);
    for (int i = 0; i < 11; ++i) {
        const bullet s = arena.shots()[i];
        EXPECT_EQ(s.kind, plant_bullet);
        EXPECT_EQ(s.angle, static_cast<float>(-i * std::numbers::pi / 10)) << i;
        EXPECT_EQ(s.x, k.x);
    }
}

TEST(EnemyKinds, AKinokoThatLeavesTheScreenEmergesAgain)
{
    enemy_arena arena(40, 8);
    kinoko& k = arena.add<kinoko>(200.0f, 200.0f);
    // Puts it into the walking state by hand. Only draw() is called afterwards, so the return to
    // the start of emerging must happen there and not in an update.
    k.anim = 1;
    k.anim_tick = 10;
    player.x = 2000;  // the camera moves away
    k.draw();
    EXPECT_FALSE(k.on_screen);
    EXPECT_EQ(k.anim, 0);
    EXPECT_EQ(k.anim_tick, 0);
}

TEST(EnemyKinds, TheFlowerFiresOnItsFiftySixthActingUpdateThenEveryThirty)
{
    enemy_arena arena(10, 8);
    enemy& f = arena.add(make_map_enemy(map_cell_of(flower_kind), 2, 3));
    std::vector<int> firing_updates;
    int acting = 0;
    for (int frame = 0; frame < 130; ++frame) {
        const bool acts = f.on_screen;
        const std::size_t before = arena.shots().size();
        arena.frame();
        if (acts) ++acting;
        if (arena.shots().size() > before) {
            firing_updates.push_back(acting);
            const bullet s = arena.shots().back();
            EXPECT_EQ(s.kind, plant_bullet);
            EXPECT_EQ(s.x, f.x);
            EXPECT_EQ(s.y, f.y - 12);
            EXPECT_EQ(s.angle, aim(f.x, f.y));
        }
    }
    EXPECT_EQ(firing_updates, (std::vector<int>{56, 86, 116}));
}

TEST(EnemyKinds, AFlowerOffScreenKeepsItsShotTimer)
{
    enemy_arena arena(40, 8);
    flower& f = arena.add<flower>(200.0f, 200.0f);
    // The first frame only finds the flower on screen, so ten of these eleven frames act.
    for (int frame = 0; frame < 11; ++frame) arena.frame();
    EXPECT_EQ(f.shot_timer, 20);
    player.x = 2000;
    arena.frame();  // acts once more on the last drawing's verdict
    EXPECT_EQ(f.shot_timer, 19);
    EXPECT_FALSE(f.on_screen);
    for (int frame = 0; frame < 5; ++frame) arena.frame();
    EXPECT_EQ(f.shot_timer, 19);
    EXPECT_EQ(f.anim, 0);
}

TEST(EnemySmallSpider, KeepsItsLaunchThroughTickSixtyThenHomes)
{
    // The spider travels to x 1183, beyond a ten-cell map of 640 pixels, hence the wide arena. The
    // arguments are its corner, 16 short of the centre on each axis, then the launch angle and the
    // speed.
    enemy_arena arena(40, 8);
    small_spi& s = arena.add<small_spi>(984.0f, 184.0f, 0.0f, 3.0f);
    EXPECT_EQ(s.x, 1000);
    EXPECT_EQ(s.y, 200);
    for (int frame = 0; frame < 61; ++frame) arena.frame();
    // Ticks 0 to 60 are 61 steps of 3 pixels, 183 in all.
    EXPECT_EQ(s.x, 1000 + 3 * 61);
    EXPECT_EQ(s.y, 200);
    EXPECT_EQ(s.vx, 3);

    const float a = aim(s.x, s.y);
    const float x0 = s.x, y0 = s.y;
    arena.frame();  // tick 61: the first aimed step
    // Homing replaces the launch speed of 3 with a step of length 1 toward the player.
    EXPECT_EQ(s.vx, static_cast<float>(std::cos(static_cast<double>(a))));
    EXPECT_EQ(s.vy, static_cast<float>(std::sin(static_cast<double>(a))));
    EXPECT_EQ(s.x, x0 + s.vx);
    EXPECT_EQ(s.y, y0 + s.vy);

    const float y1 = s.y, vy1 = s.vy;
    arena.frame();  // the last vertical step comes again before the new one
    // From the second aimed frame the height changes twice: first by the old vertical speed, then
    // by the newly aimed one. The first aimed frame hid this, since the launch had no vertical
    // speed.
    EXPECT_EQ(s.y, (y1 + vy1) + s.vy);
}

TEST(EnemySmallSpider, ExpiresAtTickSixHundredAndOneWithoutBlinkOrDrop)
{
    enemy_arena arena(10, 8);
    // The picture table is shared by all enemies and tests, so the original rows are kept and put
    // back at the end.
    const std::vector<std::vector<int>> saved = enemy_anims[small_spi_kind];
    enemy_anims[small_spi_kind] = {{red_picture(32)}};
    small_spi& s = arena.add<small_spi>(300.0f, 200.0f, 0.0f, 0.0f);
    // Ticks 0 to 600 pass without dying; the next update sees 601 and starts the death timer.
    for (int frame = 0; frame < 601; ++frame) arena.frame();
    EXPECT_EQ(s.death_timer, -1);
    arena.frame();
    EXPECT_EQ(s.death_timer, 59);
    for (int frame = 0; frame < 59; ++frame) {
        // Clearing first means a red pixel can only come from this frame's drawing, so a single
        // skipped drawing, as in a blink, is noticed.
        ClearDrawScreen();
        arena.frame();
        ASSERT_TRUE(arena.holds(&s));
        // It reaches the player, whose shove may move the camera.
        const point2 origin = view_origin();
        // World position minus the view's origin gives the screen position of the spider's centre.
        EXPECT_EQ(kit::screen_pixel(static_cast<int>(s.x - origin.x), static_cast<int>(s.y - origin.y)), red)
            << "tick " << s.tick;
    }
    arena.frame();
    EXPECT_FALSE(arena.holds(&s));
    EXPECT_TRUE(current_world->items.empty());
    enemy_anims[small_spi_kind] = saved;
}

TEST(EnemySmallSpider, TheSpidersDeathEndsEveryOne)
{
    enemy_arena arena(10, 8);
    small_spi& s = arena.add<small_spi>(300.0f, 200.0f, 0.0f, 0.0f);
    for (int frame = 0; frame < 5; ++frame) arena.frame();
    EXPECT_EQ(s.death_timer, -1);
    boss_defeated = true;
    arena.frame();
    EXPECT_EQ(s.death_timer, 59);
    // Its life is untouched: the defeat flag starts the death directly and not through damage.
    EXPECT_EQ(s.life, 50);
}
