// The player's figure: its record, controls and movement.
#pragma once

#include <vector>

enum class player_state : int {
    idle = 0,
    walk = 1,
    jump = 2,
    shoot = 3,
    air_shoot = 4,
    dying = 5,
};
inline constexpr int player_state_count = 6;

// A full tank: what a stage starts with and the most a refill gives.
inline constexpr int full_air = 1000;
// The player's box is a cell, square around its centre.
inline constexpr float player_half = 32;

struct player_record {
    float x = 0, y = 0;
    float vy = 0;
    int air = full_air;
    player_state state = player_state::idle;
    int anim_tick = 0;
    int frame_count = 0;
    int facing = 1;
    bool infinite_air = false;
};

extern player_record player;

extern std::vector<int> player_strips[player_state_count];
extern int gauge_image;

void load_player_media();
void reset_player(int start_column, int start_row);
void update_player(int max_column, int max_row);
// Every change of the air goes through these two: a loss is skipped while the
// air is unlimited; a refill plays its sound and never passes a full tank.
void lose_air(int amount);
void refill_air(int amount);
void draw_player();  // figure and air gauge

// The right end of the air gauge's bar on the screen.
int gauge_bar_right(int air);
