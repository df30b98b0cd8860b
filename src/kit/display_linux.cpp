// The desktop on Linux: X11 and Wayland windows take the screen's pixels as
// they are (a scaling desktop enlarges them itself), so the scale is 1; the
// window's icon is the picture file the game names.
#include "kit/kit_internal.h"

namespace kit::detail {

void prepare_display() {}

desktop_room room_on_display(int display)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{};
    return desktop_room{usable.w, usable.h};
}

bool window_keeps_executable_icon() { return false; }

}  // namespace kit::detail
