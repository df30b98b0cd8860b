// The giant spider: approaches, leaps and breeds small spiders; scatters ten parts when beaten.
#include "enemy/boss.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "enemy/enemy_classes.h"
#include "item/item.h"
#include "kit/maths.h"
#include "player/player.h"
#include "services/random.h"
#include "services/tables.h"
#include "world/world.h"

bool boss_defeated = false;

namespace {
// Drawn frames after which a state ends by itself; -1 never.
constexpr std::array<int, boss::state_count> state_lengths = one_row_each<int, boss::state_count>({-1, 70, 120});
inline constexpr int choice_period = 240;
inline constexpr int leap_start = 20;
inline constexpr float leap_speed = -8;
inline constexpr int brood_start = 30, brood_interval = 4;
inline constexpr int scattered_parts = 10;
inline constexpr float picture_rise = 32;
}  // namespace

boss::boss(float left, float top)
    : enemy(boss_kind, left + enemy_kinds[boss_kind].width / 2, top + enemy_kinds[boss_kind].height / 2)
{
    // A new spider must clear the flag left by a beaten one, or small_spi::update() would start
    // its brood's vanishing countdown at once.
    boss_defeated = false;
}

void boss::update()
{
    const float px = player.x, py = player.y;
    if (life > 0) {
        // Set before the moves, since approach() and leap() multiply their speed by it.
        facing = px > x ? 1 : -1;
        if (anim == approaching) approach(py);
        else if (anim == leaping) leap();
        else if (anim == breeding) brood(px, py);
        // Only an approaching spider chooses, so a leap or brood is not cut short here. The draw
        // may pick approaching again, which just restarts its animation. Tick 0 qualifies too, so
        // the first update already chooses.
        if (anim == approaching && tick % choice_period == 0) {
            anim = game_rand() % 3;
            anim_tick = 0;
        }
    }
    // This must come before base_update(), which makes death_timer non-negative on the same frame;
    // that is what limits the scattering to one time.
    if (life <= 0 && death_timer < 0) {
        scatter_parts();
        boss_defeated = true;
    }
    base_update();
}

void boss::approach(float py)
{
    vx = static_cast<float>(facing) * 1.5f;
    vy = static_cast<float>(py > y ? 1 : -1) * 1.5f;
    x += vx;
    y += vy;
}

// No gravity: it rises until a ceiling stops it.
void boss::leap()
{
    if (anim_tick == leap_start) vy = leap_speed;
    vx = static_cast<float>(facing) * 2.0f;
    x += vx;
    y += vy;
}

void boss::brood(float px, float py)
{
    // The first spider comes at anim_tick 32, the first multiple of 4 above 30, and then one every
    // fourth frame.
    if (anim_tick <= brood_start || anim_tick % brood_interval != 0) return;
    const float speed = static_cast<float>(game_rand()) * 10 / game_rand_max;
    const double aim = kit::atan2(static_cast<double>(py - y), static_cast<double>(px - x));
    // Subtracting 16383 centres the random value, giving a fan about 60 degrees wide around the
    // line to the player.
    const double spread = (game_rand() - 16383) * std::numbers::pi / 3 / game_rand_max;
    const float angle = static_cast<float>(aim + spread);
    if (!current_world) return;
    current_world->enemies.push_back(std::make_unique<small_spi>(x, y, angle, speed));
}

// Ten parts within -49..50 pixels of the centre; each must be collected.
void boss::scatter_parts()
{
    for (int i = 0; i < scattered_parts; ++i) {
        const int dx = (game_rand() - 16383) * 100 / game_rand_max;
        const int dy = (game_rand() - 16383) * 100 / game_rand_max;
        const int picture = game_rand() % part_picture_count;
        if (!current_world) continue;
        current_world->items.push_back(
            std::make_unique<parts>(x + static_cast<float>(dx), y + static_cast<float>(dy), picture));
        current_world->parts_left += 1;
    }
}

void boss::draw()
{
    const std::vector<int>& pictures = animation();
    const point2 screen = place_on_screen();
    // Approaching loops, as draw_picture() wraps the number; the other states show a picture for 8
    // frames and hold the fifth from anim_tick 32 on.
    const int number = anim == approaching ? anim_tick / 4 : std::min(anim_tick / 8, 4);
    draw_picture(pictures, number, screen.x, screen.y - picture_rise);
    const int length = state_lengths[anim];
    // update() never ends a leap or brood; it ends here, so a leap is over once anim_tick reaches
    // 71.
    if (length > 0 && anim_tick > length) {
        anim = approaching;
        anim_tick = 0;
    }
    step_animation();
}

std::unique_ptr<enemy> make_boss(float left, float top) { return std::make_unique<boss>(left, top); }
