// The player's pause (Esc or the pad's Start), which the headless kit never sees.
#pragma once

#include <SDL.h>

namespace kit::detail {

// True when the event asks for the pause; the game does not see it then.
bool take_pause_event(const SDL_Event& event);
bool pause_wanted_now();
// Shows the paused picture until the player goes on or quits; other events go to `dispatch`.
void run_pause(void (*dispatch)(const SDL_Event&));
// The pad's Start that ended a pause reads as up until it is let go.
bool start_button_held_back();

}  // namespace kit::detail
