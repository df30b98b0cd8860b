// On the desktop a game held still waits right in ProcessMessage: the
// player's pause until it ends, a minimised or background window until it is
// back. The next frame then comes on time, not after a catch-up.
#include "kit/core/pause.h"
#include "kit/kit_internal.h"

namespace kit::detail {

bool hold_game(void (*dispatch)(const SDL_Event&))
{
    if (pause_wanted_now() && !quit_requested()) run_pause(dispatch);
    if (window_paused() && !quit_requested()) {
        leave_for_background();
        // Polled rather than waited for: SDL's waiting leaves a poll marker
        // behind that would hide the next frame's events.
        while (window_paused() && !quit_requested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) dispatch(event);
            if (window_paused() && !quit_requested()) SDL_Delay(20);
        }
        back_from_background();
    }
    return false;
}

}  // namespace kit::detail
