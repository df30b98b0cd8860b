#pragma once

struct point2 {
    float x = 0, y = 0;
};

// The camera: the world point shown at the screen's top-left corner, for the
// player's current centre.
point2 view_origin();

struct screen_offset {
    int x = 0, y = 0;
};

// Where the stage's background picture is placed for a camera position.
screen_offset background_offset(point2 origin);
