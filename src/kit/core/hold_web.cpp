// In a browser nothing may wait, or the whole page stands still: a held game
// is looked at once per step instead, and the step skips the game's frame
// while it holds. The canvas keeps the paused picture meanwhile.
#include "kit/core/pause.h"
#include "kit/kit_internal.h"

namespace {

bool pausing = false;
bool in_background = false;  // the page hidden or out of focus

}  // namespace

namespace kit::detail {

bool hold_game(void (*dispatch)(const SDL_Event&))
{
    if (!pausing && pause_wanted_now() && !quit_requested()) {
        begin_pause();
        pausing = true;
    }
    if (pausing) {
        if (pause_goes_on(dispatch)) return true;
        end_pause();
        pausing = false;
    }
    const bool away = window_paused() && !quit_requested();
    if (away && !in_background) leave_for_background();
    if (!away && in_background) back_from_background();
    in_background = away;
    return in_background;
}

}  // namespace kit::detail
