// What the paused screen shows: the last frame at half its light under a small
// panel with the pause's keys. The kit holds the frames and reads the keys.
#pragma once

// Gives the kit the painter below (once the kit has started).
void set_up_pause_panel();
// Draws the paused screen over the back screen's last frame.
void paint_pause_panel();
