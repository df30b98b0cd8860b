// How an enemy shows: the off-screen test, the blinking of the dead, the animation clock.
#include "enemy/enemy.h"
#include "kit/kit.h"

namespace {
// Strict bounds: a centre exactly on them counts as off screen.
inline constexpr float visible_left = -30, visible_right = 670;
inline constexpr float visible_top = -30, visible_bottom = 510;
}  // namespace

const std::vector<int>& enemy::animation() const
{
    static const std::vector<int> missing{-1};
    const auto& animations = enemy_anims[kind];
    if (anim < 0 || anim >= static_cast<int>(animations.size())) return missing;
    if (animations[anim].empty()) return missing;
    return animations[anim];
}

point2 enemy::place_on_screen()
{
    const point2 origin = view_origin();
    const point2 screen{x - origin.x, y - origin.y};
    on_screen =
        visible_left < screen.x && screen.x < visible_right && visible_top < screen.y && screen.y < visible_bottom;
    if (!on_screen) {
        anim = 0;
        anim_tick = 0;
    }
    return screen;
}

void enemy::draw_picture(const std::vector<int>& pictures, int number, float sx, float sy) const
{
    if (life > 0 || tick % 2 == 0) {
        const int handle = pictures[number % static_cast<int>(pictures.size())];
        DrawRotaGraphF(sx, sy, 1.0, 0.0, handle, TRUE, facing != -1);
    }
}

void enemy::base_draw()
{
    const std::vector<int>& pictures = animation();  // taken before an off-screen rewind
    const point2 screen = place_on_screen();
    draw_picture(pictures, anim_tick / 2, screen.x, screen.y);
    step_animation();
}

void enemy::step_animation()
{
    if (death_timer < 0) anim_tick += 1;
}
