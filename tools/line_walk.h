// The pixels of a straight line from one end to the other, both ends included,
// in the order Bresenham's walk visits them; the painters plot each one.
#pragma once

#include <cstdlib>

template <class plot_pixel>
void walk_line(int x0, int y0, int x1, int y1, plot_pixel&& plot)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}
