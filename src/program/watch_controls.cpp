#include "program/watch_controls.h"

#include "kit/kit.h"
#include "services/input.h"
#include "services/tables.h"

namespace {

constexpr int key_space = 0x39, key_home = 0xC7, key_end = 0xCF, key_page_up = 0xC9, key_page_down = 0xD1;
// The pad record's buttons (kit/input/joypad.cpp): 0 north, 1 west, 2 south, 3 east, 4 LB, 5 RB.
constexpr int pad_north = 0, pad_west = 1, pad_south = 2, pad_left_shoulder = 4, pad_right_shoulder = 5;

bool hat_holds(int hat_value, int direction)
{
    if (hat_value < 0 || direction < 0) return false;
    const int sector = (hat_value / 4500) % 8;  // as update_input reads the hat
    const int main = sector / 2, next = (main + 1) % 4;
    return direction == main || (sector % 2 == 1 && direction == next);
}

}  // namespace

const std::array<watch_control_row, watch_command_count> watch_control_rows =
    one_row_each<watch_control_row, watch_command_count>({
        {watch_command::play_pause, key_space, key_code_z, pad_south, -1, false, "Space/Z", "play / pause"},
        {watch_command::step_forward, key_code_right, -1, -1, hat_right, true, "Right", "+1 frame (paused) / +5 s"},
        {watch_command::step_back, key_code_left, -1, -1, hat_left, true, "Left", "-1 frame (paused) / -5 s"},
        {watch_command::faster, key_code_up, -1, -1, hat_up, false, "Up", "faster"},
        {watch_command::slower, key_code_down, -1, -1, hat_down, false, "Down", "slower"},
        {watch_command::skip_forward, key_page_down, -1, pad_right_shoulder, -1, true, "PgDn", "+30 s"},
        {watch_command::skip_back, key_page_up, -1, pad_left_shoulder, -1, true, "PgUp", "-30 s"},
        {watch_command::to_start, key_home, -1, pad_north, -1, false, "Home", "back to the start"},
        {watch_command::to_end, key_end, -1, pad_west, -1, false, "End", "the last frame"},
    });

std::vector<watch_command> watch_controls::read()
{
    char keys[256];
    DINPUT_JOYSTATE pad;
    kit::read_viewer_input(keys, pad);
    touched_ = false;
    for (char key : keys) touched_ = touched_ || key != 0;
    std::vector<watch_command> commands;
    for (const watch_control_row& row : watch_control_rows) {
        const bool down = keys[row.key] != 0 || (row.other_key >= 0 && keys[row.other_key] != 0) ||
                          (row.pad_button >= 0 && (pad.Buttons[row.pad_button] & 0x80)) ||
                          hat_holds(pad.POV[0], row.hat);
        int& held = held_[static_cast<int>(row.command)];
        held = down ? held + 1 : 0;
        touched_ = touched_ || down;
        const bool repeat =
            row.repeats && held > watch_repeat_delay && (held - watch_repeat_delay) % watch_repeat_every == 0;
        if (held == 1 || repeat) commands.push_back(row.command);
    }
    return commands;
}
