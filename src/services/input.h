// Keyboard and first pad, sampled once per frame before the scene runs.
// Each flag has a hold counter: the frames before this one on which the input
// was already down (0 on the first frame of a press).
#pragma once

// DirectInput key codes the game reads.
inline constexpr int key_code_z = 44;
inline constexpr int key_code_x = 45;
inline constexpr int key_code_m = 50;
inline constexpr int key_code_up = 200;
inline constexpr int key_code_left = 203;
inline constexpr int key_code_right = 205;
inline constexpr int key_code_down = 208;

// Hat directions, indexes of pov_down.
inline constexpr int hat_up = 0, hat_right = 1, hat_down = 2, hat_left = 3;

extern unsigned char key_down[256];
extern int key_held[256];
extern unsigned char pad_down[32];
extern int pad_held[32];
extern unsigned char pov_down[4];
extern int pov_held[4];
extern int stick_x;

void update_input();
void reset_input_counters();  // hold counters and stick to 0 (kit set-up)

bool key_just_pressed(int key);
bool pad_just_pressed(int button);
bool pov_just_pressed(int direction);
// The pad's buttons as the game numbers them (DirectInput's order).
inline constexpr int pad_dive_button = 1, pad_rise_button = 2, pad_shoot_button = 3;
inline constexpr int pad_confirm_button = pad_shoot_button;

bool confirm_pressed();  // Z or the pad's confirm button, just pressed
