// The player's record, its media, the start of a stage and the frame's
// movement: run, rise while jump is held, fall, dive, and stay in the map.
#include "player/player.h"

#include <algorithm>
#include <cstdio>

#include "kit/kit.h"
#include "player/bullet.h"
#include "services/input.h"
#include "services/sound_effects.h"
#include "world/world.h"

player_record player;

std::vector<int> player_strips[player_state_count];
int gauge_image = 0;

using enum player_state;

namespace {

constexpr float run_speed = 4.0f;
// Stick travel per pixel of speed. The result is added to the key speed, so stick and keys
// together can pass run_speed.
constexpr int stick_divisor = 200;
constexpr double gravity = 0.1;
constexpr double rise = 0.20000000149011612;
constexpr float dive_speed = 10.0f;
// The box reaches player_half (32) from its centre, so 96 keeps its left and top edges at 64 or
// beyond, one cell in from the map's edge.
constexpr float lowest_centre = 96.0f;

bool held(int key) { return key_down[key] != 0; }
bool jump_held() { return held(key_code_x) || pad_down[pad_rise_button] != 0; }
bool dive_held() { return held(key_code_down) || pad_down[pad_dive_button] != 0; }

void run()
{
    float old_x = player.x;
    // The stick moves the player in whole steps, five each way: the division truncates on purpose.
    const int stick_steps = stick_x / stick_divisor;
    float dx =
        run_speed * static_cast<float>(held(key_code_right) - held(key_code_left)) + static_cast<float>(stick_steps);
    float new_x = old_x + dx;
    if (new_x > old_x) player.facing = 1;
    if (new_x < old_x) player.facing = -1;
    player.x = new_x;
    // Shooting keeps its strip while running; anything else shows walking.
    if (new_x != old_x && player.state != shoot) {
        player.state = player.state == air_shoot ? air_shoot : walk;
    }
}

void rise_while_jump_held()
{
    if (!jump_held()) {
        if (player.state == jump) player.state = walk;
        return;
    }
    if (player.vy > 0) player.vy = 0;  // rising cancels a fall at once
    player.vy = static_cast<float>(static_cast<double>(player.vy) - rise);
    if (player.state == idle || player.state == walk) player.state = jump;
    lose_air(1);
    if (key_just_pressed(key_code_x) || pad_just_pressed(pad_rise_button)) {
        play_sound_effect(sound_jump);
    }
}

void dive()
{
    if (!dive_held()) return;
    // Replaces vy instead of adding to it, so a dive overrides this frame's thrust. Key or pad
    // alone gives 10, both give 20.
    player.vy = dive_speed * static_cast<float>(held(key_code_down)) +
                dive_speed * static_cast<float>(pad_down[pad_dive_button] != 0);
}

// The upper limits come last so they win on maps too small for both.
void clamp_to_map(int max_column, int max_row)
{
    if (player.x < lowest_centre) player.x = lowest_centre;
    if (player.y < lowest_centre) player.y = lowest_centre;
    float highest_x = static_cast<float>(max_column * cell_size) - player_half;
    float highest_y = static_cast<float>(max_row * cell_size) - player_half;
    if (player.x > highest_x) player.x = highest_x;
    if (player.y > highest_y) player.y = highest_y;
}

}  // namespace

void load_player_media()
{
    constexpr int strip_lengths[5] = {5, 4, 6, 6, 6};
    for (int n = 0; n < 5; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d%s", "media/player/player", n, ".png");
        std::vector<int> handles(strip_lengths[n], -1);
        LoadDivGraph(name, strip_lengths[n], strip_lengths[n], 1, 64, 64, handles.data(), FALSE);
        player_strips[n + 1] = handles;
    }
    player_strips[static_cast<int>(idle)] = {player_strips[static_cast<int>(walk)].front()};
    gauge_image = LoadGraph("media/player/gauge.png", FALSE);
}

void reset_player(int start_column, int start_row)
{
    player.frame_count = 0;
    player.state = idle;
    player.anim_tick = 0;
    player.vy = 0;
    player.x = static_cast<float>(start_column * cell_size);
    player.y = static_cast<float>(start_row * cell_size);
    // The shots live in a global list and would otherwise carry over into the new stage.
    player_bullets.clear();
    player.air = full_air;
    player.facing = 1;
    player.infinite_air = false;
}

void update_player(int max_column, int max_row)
{
    run();
    player.vy = static_cast<float>(static_cast<double>(player.vy) + gravity);
    rise_while_jump_held();
    // Comes after gravity and thrust because player_shoot picks air_shoot when vy is beyond 0.2
    // either way. The first frame of thrust from rest gives exactly 0.2 and still counts as shoot.
    if (key_just_pressed(key_code_z) || pad_just_pressed(pad_shoot_button)) player_shoot();
    dive();
    player.y = player.y + player.vy;
    clamp_to_map(max_column, max_row);
    // Toggled after the thrust and the shot, so those were charged under the old setting.
    if (key_just_pressed(key_code_m)) player.infinite_air = !player.infinite_air;
    ++player.frame_count;
}

void lose_air(int amount)
{
    // There is no floor: losing 50 with 30 left gives -20, and the gauge is not drawn at zero or
    // below.
    if (!player.infinite_air) player.air -= amount;
}

// Tanks refill even a full or unlimited supply; the surplus is lost.
void refill_air(int amount)
{
    player.air += amount;
    play_sound_effect(sound_air);
    player.air = std::min(player.air, full_air);
}
