// The game's picture: always 640 x 480 pixels, whatever the window's size
// (the kit scales it), so every position on screen is given in these.
#pragma once

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;
inline constexpr int screen_centre_x = screen_width / 2;
inline constexpr int screen_centre_y = screen_height / 2;
