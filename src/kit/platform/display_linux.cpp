// The desktop on Linux. Where the window would come from X11 or Wayland, a
// session with neither has no screen: SDL would fall back to its offscreen
// driver and the game would run unseen (a driver asked for by name is taken as
// it is). X11 and Wayland windows take the screen's pixels as they are (a
// scaling desktop enlarges them itself), so the scale is 1; the window's icon
// is the picture file the game names.
#include <cstdlib>

#include "kit/kit_internal.h"

namespace kit::detail {

bool no_display()
{
    auto given = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return !given("SDL_VIDEODRIVER") && !given("DISPLAY") && !given("WAYLAND_DISPLAY");
}

void prepare_display() {}

desktop_room room_on_display(int display)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{};
    return desktop_room{usable.w, usable.h};
}

bool window_keeps_executable_icon() { return false; }

Uint32 window_flags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }

}  // namespace kit::detail
