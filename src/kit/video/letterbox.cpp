// Where the 640 x 480 picture goes in a window of any size. Whole multiples
// keep every game pixel the same size; only a window smaller than the game
// gets a fractional (shrunk) fit.
#include <algorithm>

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

window_size starting_window_size(int usable_width, int usable_height)
{
    using detail::screen_height;
    using detail::screen_width;
    constexpr int title_bar_room = 64;
    const bool roomy = usable_width >= 2 * screen_width && usable_height >= 2 * screen_height + title_bar_room;
    return roomy ? window_size{2 * screen_width, 2 * screen_height} : window_size{screen_width, screen_height};
}

}  // namespace kit
