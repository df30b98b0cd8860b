// Where the window would come from X11 or Wayland, a session with neither has no
// screen: SDL would fall back to its offscreen driver and the game would run unseen.
// A driver asked for by name is taken as it is.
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

}  // namespace kit::detail
