// The spider's brood: flies out, then homes in on the player until it expires.
#include <cmath>

#include "enemy/enemy_classes.h"

namespace {
inline constexpr int flight_ticks = 60;
inline constexpr int lifetime_ticks = 600;
inline constexpr int vanish_countdown = 60;
}  // namespace

small_spi::small_spi(float left, float top, float angle, float speed)
    : enemy(small_spi_kind, left + enemy_kinds[small_spi_kind].width / 2, top + enemy_kinds[small_spi_kind].height / 2)
{
    const point2 way = heading(angle);
    vx = way.x * speed;
    vy = way.y * speed;
}

void small_spi::update()
{
    if (tick > flight_ticks) {
        // The last frame's vertical step comes again before the new aim.
        y += vy;
        const point2 way = heading(aim_at_player(x, y));
        vx = way.x;
        vy = way.y;
    }
    x += vx;
    y += vy;
    // Expiry and the spider's death end the brood alive: no blinking, no drop.
    if ((tick > lifetime_ticks || boss_defeated) && death_timer < 0) death_timer = vanish_countdown;
    base_update();
}
