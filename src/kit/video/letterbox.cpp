// Where the 640 x 480 picture goes in a window of any size. Whole multiples
// keep every game pixel the same size; only a window smaller than the game
// gets a fractional (shrunk) fit.
#include <algorithm>
#include <cmath>

#include "kit/kit_internal.h"

namespace kit {

screen_rect letterbox(int window_width, int window_height)
{
    using detail::screen_height;
    using detail::screen_width;
    if (window_width <= 0 || window_height <= 0) return screen_rect{};
    const int scale = std::min(window_width / screen_width, window_height / screen_height);
    int w = screen_width * scale, h = screen_height * scale;
    if (scale < 1) {
        const bool width_limits = 1LL * window_width * screen_height <= 1LL * window_height * screen_width;
        w = width_limits ? window_width : int(1LL * window_height * screen_width / screen_height);
        h = width_limits ? int(1LL * window_width * screen_height / screen_width) : window_height;
    }
    return screen_rect{(window_width - w) / 2, (window_height - h) / 2, w, h};
}

window_size starting_window_size(const desktop_room& room)
{
    using detail::screen_height;
    using detail::screen_width;
    constexpr int doubled = 2;  // twice the game's size, in the desktop's units
    const double scale = room.scale > 0 ? room.scale : 1.0;
    const int title_bar = static_cast<int>(std::ceil(room.title_bar * scale));
    const int wished = std::max(1, static_cast<int>(std::floor(doubled * scale + 1e-9)));
    for (int multiple = wished; multiple > 1; --multiple) {
        const bool fits =
            screen_width * multiple <= room.usable_width && screen_height * multiple + title_bar <= room.usable_height;
        if (fits) return window_size{screen_width * multiple, screen_height * multiple};
    }
    return window_size{screen_width, screen_height};
}

}  // namespace kit
