// The player's figure and air gauge. Drawing also runs the animation, so the
// shoot strip's length is what paces the player's fire.
#include <array>
#include <cstddef>

#include "kit/kit.h"
#include "player/player.h"
#include "services/screen.h"
#include "services/tables.h"
#include "world/world.h"

namespace {

// Pictures per strip, by player_state: the timing holds even without pictures.
constexpr std::array<int, player_state_count> strip_lengths = one_row_each<int, player_state_count>({1, 5, 4, 6, 6, 6});
constexpr int ticks_per_picture = 4;
constexpr int last_jump_tick = 12;
constexpr int dying_hold_tick = 16;
// The air gauge's bar inside its frame (gauge.png, drawn at the top-left
// corner): a full tank fills gauge_length pixels.
constexpr int gauge_left = 21, gauge_top = 18, gauge_bottom = 29, gauge_length = 592;

float screen_axis(float centre, float map_size, float screen_size)
{
    if (centre <= screen_size / 2) return centre;
    if (centre < map_size - screen_size / 2) return screen_size / 2;
    return centre - map_size + screen_size;
}

// The state is stored as itself, but a strip is looked up only for a state the tables have.
bool known_state(player_state state)
{
    return static_cast<int>(state) >= 0 && static_cast<int>(state) < player_state_count;
}
int row_of(player_state state) { return static_cast<int>(state); }

void draw_figure()
{
    if (!known_state(player.state)) return;
    float sx = screen_axis(player.x, static_cast<float>(map_columns * cell_size), screen_width);
    float sy = screen_axis(player.y, static_cast<float>(map_rows * cell_size), screen_height);
    const std::vector<int>& strip = player_strips[row_of(player.state)];
    std::size_t number =
        static_cast<std::size_t>(player.anim_tick / ticks_per_picture % strip_lengths[row_of(player.state)]);
    if (number >= strip.size()) return;
    if (player.facing < 0) {
        DrawTurnGraphF(sx - 32, sy - 32, strip[number], TRUE);
    } else {
        DrawGraphF(sx - 32, sy - 32, strip[number], TRUE);
    }
}

void advance_animation()
{
    bool jump_held_at_end = player.state == player_state::jump && player.anim_tick >= last_jump_tick;
    if (!jump_held_at_end) {
        ++player.anim_tick;
        // The dying figure rests on its last two pictures, taking turns.
        if (player.state == player_state::dying && player.anim_tick >= dying_hold_tick) {
            player.anim_tick = dying_hold_tick + 4 * ((player.frame_count / 30) % 2);
        }
    }
    if (!known_state(player.state) || player.anim_tick / ticks_per_picture >= strip_lengths[row_of(player.state)]) {
        player.state = player_state::idle;
        player.anim_tick = 0;
    }
}

void draw_air_gauge()
{
    if (player.air <= 0) return;
    DrawBox(gauge_left, gauge_top, gauge_bar_right(player.air), gauge_bottom, GetColor(200, 200, 255), TRUE);
    DrawGraph(0, 0, gauge_image, TRUE);
}

}  // namespace

int gauge_bar_right(int air) { return gauge_left + air * gauge_length / full_air; }

void draw_player()
{
    draw_figure();
    advance_animation();
    draw_air_gauge();
}
