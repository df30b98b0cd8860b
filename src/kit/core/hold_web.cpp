// In a browser nothing may wait, or the whole page stands still: a held game
// is looked at once per step instead, and the step skips the game's frame
// while it holds. The canvas keeps the paused picture meanwhile. A page that
// loses its tab or its focus gets the player's pause (the page asks for it as
// well), which Esc ends: the player comes back to the paused panel, not to a
// game already running.
#include "kit/core/pause.h"
#include "kit/kit_internal.h"

namespace {

bool pausing = false;
bool was_away = false;  // the page hidden or out of focus, at the last look

}  // namespace

namespace kit::detail {

bool hold_game(void (*dispatch)(const SDL_Event&))
{
    const bool away = window_paused();
    if (away && !was_away) want_pause();
    was_away = away;
    if (!pausing && pause_wanted_now() && !quit_requested()) {
        begin_pause();
        pausing = true;
    }
    if (pausing) {
        if (pause_goes_on(dispatch)) return true;
        end_pause();
        pausing = false;
    }
    return false;
}

}  // namespace kit::detail
