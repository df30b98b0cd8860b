// The game's picture, whose size the kit sets: every position on screen is
// given in its pixels.
#pragma once

#include "kit/kit.h"

inline constexpr int screen_width = kit::screen_width;
inline constexpr int screen_height = kit::screen_height;
inline constexpr int screen_centre_x = screen_width / 2;
inline constexpr int screen_centre_y = screen_height / 2;
