// The puffer fish bobs in place and fires sideways, wherever it is.
#include <cmath>
#include <numbers>

#include "enemy/enemy_classes.h"
#include "kit/maths.h"

namespace {
inline constexpr int shot_interval = 20;
}  // namespace

void fugu::update()
{
    if (life > 0) {
        const int period = tick / 60;  // the speed changes once a second
        vy = static_cast<float>(5 * kit::sin(static_cast<double>(period)));
        y += vy;
        if (tick % shot_interval == 0) {
            const float angle = facing == -1 ? static_cast<float>(-std::numbers::pi) : 0.0f;
            enemy_shot(x, y, angle, fugu_bullet);
        }
    }
    base_update();
}
