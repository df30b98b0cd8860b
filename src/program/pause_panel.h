// What the paused screen shows: the last frame at half its light under a small
// panel with the pause's keys. The kit holds the frames and reads the keys.
#pragma once

#include <vector>

// Gives the kit the painter below (once the kit has started).
void set_up_pause_panel();
// Draws the paused screen over the back screen's last frame.
void paint_pause_panel();

// The panel's words with the size each is drawn at, for the font the game
// ships to hold every character it draws.
struct pause_panel_line {
    const char* text;
    int size;
};
std::vector<pause_panel_line> pause_panel_lines();
