// The viewer's mouse over the picture (a watched replay's seek bar), in the
// game's pixels: the window's letterbox taken off, whatever its size.
#include "kit/kit_internal.h"

namespace {

kit::viewer_pointer seen, scripted;

}  // namespace

namespace kit::detail {

void handle_pointer_event(const SDL_Event& event)
{
    const bool motion = event.type == SDL_MOUSEMOTION;
    if (!motion && event.button.button != SDL_BUTTON_LEFT) return;
    SDL_Window* window = SDL_GetWindowFromID(motion ? event.motion.windowID : event.button.windowID);
    if (!window) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const kit::screen_rect place = kit::letterbox(width, height);
    if (place.w <= 0 || place.h <= 0) return;
    const int x = motion ? event.motion.x : event.button.x, y = motion ? event.motion.y : event.button.y;
    seen.x = (x - place.x) * kit::screen_width / place.w;
    seen.y = (y - place.y) * kit::screen_height / place.h;
    if (!motion) seen.down = event.type == SDL_MOUSEBUTTONDOWN;
}

}  // namespace kit::detail

kit::viewer_pointer kit::read_viewer_pointer() { return kit::headless() ? scripted : seen; }

void kit::set_viewer_pointer(const viewer_pointer& pointer) { scripted = pointer; }
