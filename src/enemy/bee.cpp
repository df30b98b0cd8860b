// The bee flies straight at the player and fires short aimed bursts.
#include <cmath>

#include "enemy/enemy_classes.h"
#include "kit/maths.h"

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
        x += static_cast<float>(kit::cos(static_cast<double>(a)));
        y += static_cast<float>(kit::sin(static_cast<double>(a)));
        if (in_burst(tick)) enemy_shot(x, y, a, bee_bullet);
    }
    base_update();
}
