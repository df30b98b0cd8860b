#pragma once

struct pushout {
    float dx = 0, dy = 0;
};

// The correction that moves a box (centre and size, world pixels) out of the
// wall cells of the current world, one neighbour per axis.
pushout push_out_of_walls(float x, float y, float width, float height);
