// The player's figure and air gauge. Drawing also runs the animation, so the
// shoot strip's length is what paces the player's fire.
#include <cstddef>

#include "kit/kit.h"
#include "player/player.h"
#include "world/world.h"

namespace {

// Pictures per strip, by player_state: the timing holds even without pictures.
constexpr int strip_lengths[player_state_count] = {1, 5, 4, 6, 6, 6};
constexpr int ticks_per_picture = 4;
constexpr int last_jump_tick = 12;
constexpr int dying_hold_tick = 16;

float screen_axis(float centre, float map_size, float screen_size)
{
    if (centre <= screen_size / 2) return centre;
    if (centre < map_size - screen_size / 2) return screen_size / 2;
    return centre - map_size + screen_size;
}

bool known_state(int state) { return state >= idle && state <= dying; }

void draw_figure()
{
    if (!known_state(player.state)) return;
    float sx = screen_axis(player.x, static_cast<float>(map_columns * cell_size), 640);
    float sy = screen_axis(player.y, static_cast<float>(map_rows * cell_size), 480);
    const std::vector<int>& strip = player_strips[player.state];
    std::size_t number = static_cast<std::size_t>(player.anim_tick / ticks_per_picture % strip_lengths[player.state]);
    if (number >= strip.size()) return;
    if (player.facing < 0) {
        DrawTurnGraphF(sx - 32, sy - 32, strip[number], TRUE);
    } else {
        DrawGraphF(sx - 32, sy - 32, strip[number], TRUE);
    }
}

void advance_animation()
{
    bool jump_held_at_end = player.state == jump && player.anim_tick >= last_jump_tick;
    if (!jump_held_at_end) {
        ++player.anim_tick;
        // The dying figure rests on its last two pictures, taking turns.
        if (player.state == dying && player.anim_tick >= dying_hold_tick) {
            player.anim_tick = dying_hold_tick + 4 * ((player.frame_count / 30) % 2);
        }
    }
    if (!known_state(player.state) || player.anim_tick / ticks_per_picture >= strip_lengths[player.state]) {
        player.state = idle;
        player.anim_tick = 0;
    }
}

void draw_air_gauge()
{
    if (player.air <= 0) return;
    DrawBox(21, 18, gauge_bar_right(player.air), 29, GetColor(200, 200, 255), TRUE);
    DrawGraph(0, 0, gauge_image, TRUE);
}

}  // namespace

int gauge_bar_right(int air) { return 21 + air * 592 / full_air; }

void draw_player()
{
    draw_figure();
    advance_animation();
    draw_air_gauge();
}
