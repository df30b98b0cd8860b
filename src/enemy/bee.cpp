// The bee flies straight at the player and fires short aimed bursts.
#include <cmath>

#include "enemy/enemy_classes.h"

namespace {
inline constexpr int burst_period = 120;

bool in_burst(int tick)
{
    const int r = tick % burst_period;
    return r == 0 || r == 3 || r == 6;
}
}  // namespace

void bee::update()
{
    if (!on_screen) return;
    if (life > 0) {
        const float a = aim_at_player(x, y);
        const point2 way = heading(a);
        x += way.x;
        y += way.y;
        if (in_burst(tick)) enemy_shot(x, y, a, bee_bullet);
    }
    base_update();
}
