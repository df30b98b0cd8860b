#include "services/input.h"

#include "kit/kit.h"

unsigned char key_down[256];
int key_held[256];
unsigned char pad_down[32];
int pad_held[32];
unsigned char pov_down[4];
int pov_held[4];
int stick_x;

namespace {

// Each counter is read from the flags of the frame before, so it must run
// before the flags are overwritten with this frame's sample.
void count_held_frames(const unsigned char* down, int* held, int count)
{
    for (int i = 0; i < count; ++i) held[i] = down[i] ? held[i] + 1 : 0;
}

// The hat reports an angle in hundredths of a degree clockwise from up; a
// diagonal sector lights its direction and the next one clockwise.
void read_hat(int angle)
{
    for (unsigned char& flag : pov_down) flag = 0;
    if (angle < 0 || angle >= 36000) return;  // centred (the kit never sends more)
    int sector = angle / 4500;
    pov_down[sector / 2] = 1;
    if (sector % 2 == 1) pov_down[(sector / 2 + 1) % 4] = 1;
}

}  // namespace

void update_input()
{
    count_held_frames(key_down, key_held, 256);
    GetHitKeyStateAll(reinterpret_cast<char*>(key_down));

    DINPUT_JOYSTATE state;
    GetJoypadDirectInputState(1, &state);
    stick_x = state.X;

    count_held_frames(pov_down, pov_held, 4);
    read_hat(state.POV[0]);

    for (int i = 0; i < 32; ++i) {
        pad_held[i] = pad_down[i] ? pad_held[i] + 1 : 0;
        pad_down[i] = (state.Buttons[i] & 0x80) ? 1 : 0;
    }
}

void reset_input_counters()
{
    for (int& held : key_held) held = 0;
    for (int& held : pad_held) held = 0;
    for (int& held : pov_held) held = 0;
    stick_x = 0;
}

bool key_just_pressed(int key) { return key_down[key] != 0 && key_held[key] == 0; }
bool pad_just_pressed(int button) { return pad_down[button] != 0 && pad_held[button] == 0; }
bool pov_just_pressed(int direction) { return pov_down[direction] != 0 && pov_held[direction] == 0; }

bool confirm_pressed() { return key_just_pressed(key_code_z) || pad_just_pressed(pad_confirm_button); }
