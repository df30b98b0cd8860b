// Keeping boxes out of the walls: one neighbour per axis, chosen by which half
// of its cell the box leans into, and the diagonal only when both are open.
#include "world/wall_pushout.h"

#include <cmath>

#include "kit/maths.h"
#include "world/world.h"

pushout push_out_of_walls(float x, float y, float width, float height)
{
    pushout push;
    if (!current_world) return push;
    const world& w = *current_world;

    int column = cell_of(x);
    int row = cell_of(y);
    float offset_x = static_cast<float>(kit::fmod(static_cast<double>(x), double{cell_size})) - width / 2;
    float offset_y = static_cast<float>(kit::fmod(static_cast<double>(y), double{cell_size})) - height / 2;
    int side_column = offset_x >= 0 ? column + 1 : column - 1;
    int side_row = offset_y >= 0 ? row + 1 : row - 1;

    bool wall_beside = w.is_wall(row, side_column);
    bool wall_above_or_below = w.is_wall(side_row, column);
    if (wall_beside) push.dx = -offset_x;
    if (wall_above_or_below) push.dy = -offset_y;
    if (!wall_beside && !wall_above_or_below && w.is_wall(side_row, side_column)) {
        // A corner: leave it along the shallower axis; a tie goes vertical.
        if (std::fabs(offset_x) < std::fabs(offset_y)) {
            push.dx = -offset_x;
        } else {
            push.dy = -offset_y;
        }
    }
    return push;
}
