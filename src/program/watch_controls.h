// The controls of a watched replay, one row each: its key, its pad button or
// d-pad direction, and the words the screen shows for it. They are read from
// the viewer's own input (kit::read_viewer_input), never from the replay's.
#pragma once

#include <array>
#include <vector>

enum class watch_command : int {
    play_pause,    // Space, pad A
    step_forward,  // Right (while paused: a frame; playing: 5 s on)
    step_back,     // Left (while paused: a frame back; playing: 5 s back)
    faster,        // Up, d-pad up
    slower,        // Down, d-pad down
    skip_forward,  // Page Down, pad RB: 30 s on
    skip_back,     // Page Up, pad LB: 30 s back
    to_start,      // Home, pad Y
    to_end,        // End, pad X
    count,
};
inline constexpr int watch_command_count = static_cast<int>(watch_command::count);

struct watch_control_row {
    watch_command command;
    int key;                 // DirectInput code
    int other_key;           // a second key (what a page's touch control holds), -1 for none
    int pad_button;          // the pad record's button, -1 for none
    int hat;                 // the d-pad direction (hat_up ...), -1 for none
    bool repeats;            // held down, it acts again and again
    const char* keys_words;  // on screen
    const char* words;
};
extern const std::array<watch_control_row, watch_command_count> watch_control_rows;

// The frames a held control waits before it repeats, and between repeats.
inline constexpr int watch_repeat_delay = 24, watch_repeat_every = 4;

// Turns the viewer's input, read once a shown step, into commands: a press acts
// once, a held control that repeats acts again after the delay.
class watch_controls {
public:
    // The commands of this step, in the table's order.
    std::vector<watch_command> read();
    // Whether any control or other key was down this step (the controls show again).
    bool touched() const { return touched_; }

private:
    std::array<int, watch_command_count> held_{};  // steps held, 0 when up
    bool touched_ = false;
};
