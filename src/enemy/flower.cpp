// The flower stands still and fires one aimed shot every 30 frames.
#include <cmath>

#include "enemy/enemy_classes.h"

namespace {
inline constexpr int at_rest = 0, shooting = 1;
inline constexpr int shot_cycle = 30;
inline constexpr int shooting_pictures = 12;
inline constexpr float muzzle_rise = 12;
}  // namespace

void flower::update()
{
    if (!on_screen) return;
    if (life > 0) {
        // The timer is reloaded when the animation starts, not when the shot leaves, so the 30
        // frames run from start to start.
        if (anim == at_rest && shot_timer <= 0) {
            anim = shooting;
            anim_tick = 0;
            shot_timer = shot_cycle;
        }
        if (shot_timer >= 0) shot_timer -= 1;
        // Holds for one update per animation: at anim_tick 25 the shot leaves, then draw(), with
        // 12 pictures, finds 25 > 24 and returns to rest.
        if (anim == shooting && anim_tick > 2 * shooting_pictures) {
            // Aimed from the centre, fired from the bloom.
            const float a = aim_at_player(x, y);
            enemy_shot(x, y - muzzle_rise, a, plant_bullet);
        }
    }
    base_update();
}

void flower::draw()
{
    const std::vector<int>& pictures = animation();
    const int n = static_cast<int>(pictures.size());
    const point2 screen = place_on_screen();
    const int frames_per_picture = anim == at_rest ? 10 : 2;
    draw_picture(pictures, anim_tick / frames_per_picture, screen.x, screen.y);
    // This return to rest is also what stops update() from firing again on the next frame.
    if (anim == shooting && anim_tick > 2 * n) anim = at_rest;
    if (on_screen) step_animation();
}
