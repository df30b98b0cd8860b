// The enemy base: construction, the shared per-frame steps and damage.
#include "enemy/enemy.h"

#include "player/player.h"
#include "world/world.h"

namespace {
std::uint64_t next_serial = 1;

inline constexpr int death_countdown = 60;
}  // namespace

enemy::enemy(int kind_index, float centre_x, float centre_y)
    : x(centre_x), y(centre_y), life(enemy_kinds[kind_index].life), kind(kind_index), serial(next_serial++)
{
}

enemy::~enemy() { leave_drop(); }

void enemy::update() { base_update(); }

void enemy::draw() { base_draw(); }

void enemy::damage(int amount) { life -= amount; }

void enemy::base_update()
{
    facing = player.x > x ? 1 : -1;
    if (life <= 0 && death_timer < 0) death_timer = death_countdown;
    if (death_timer > 0) death_timer -= 1;

    // The left and top limits keep a cell's margin; right and bottom are left to the walls.
    const float hw = enemy_kinds[kind].width / 2;
    const float hh = enemy_kinds[kind].height / 2;
    if (x < hw + cell_size) x = hw + cell_size;
    if (y < hh + cell_size) y = hh + cell_size;
    if (x > static_cast<float>(map_columns * cell_size) - hw) x = static_cast<float>(map_columns * cell_size) - hw;
    if (y > static_cast<float>(map_rows * cell_size) - hh) y = static_cast<float>(map_rows * cell_size) - hh;

    tick += 1;
}
