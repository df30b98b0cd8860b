#pragma once

#include "kit/maths.h"

struct point2 {
    float x = 0, y = 0;
};

// The unit step along `angle` (radians, 0 right, growing clockwise on screen),
// each part rounded to float from the kit's exact cosine and sine.
inline point2 heading(float angle)
{
    return {static_cast<float>(kit::cos(static_cast<double>(angle))),
            static_cast<float>(kit::sin(static_cast<double>(angle)))};
}

// The camera: the world point shown at the screen's top-left corner, for the
// player's current centre.
point2 view_origin();

struct screen_offset {
    int x = 0, y = 0;
};

// Where the stage's background picture is placed for a camera position.
screen_offset background_offset(point2 origin);
