// The mushroom emerges from the ground, then walks and fires a fan upward.
#include <numbers>

#include "enemy/enemy_classes.h"

namespace {
inline constexpr int emerging = 0, walking = 1;
inline constexpr int fan_period = 120;

// Eleven shots from pointing right, through straight up, to pointing left.
void fire_fan(float x, float y)
{
    for (int i = 0; i >= -10; --i) {
        enemy_shot(x, y, static_cast<float>(i * std::numbers::pi / 10), plant_bullet);
    }
}
}  // namespace

void kinoko::update()
{
    if (!on_screen) return;
    if (life > 0 && anim == walking) {
        const int r = tick % fan_period;
        x += static_cast<float>(facing);
        if (r == 0) fire_fan(x, y);
    }
    apply_gravity(*this);
    base_update();
}

void kinoko::draw()
{
    const std::vector<int>& pictures = animation();
    const int n = static_cast<int>(pictures.size());
    const point2 screen = place_on_screen();
    draw_picture(pictures, anim_tick / 2, screen.x, screen.y);
    // The emerging animation plays once; off screen it starts over.
    if (anim == emerging && anim_tick > 2 * n - 2) anim = walking;
    if (on_screen) step_animation();  // off screen the emerging waits at its start
}
