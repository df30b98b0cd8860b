// The player's pause is held by the kit (Esc or the pad's Start, see pause.cpp);
// what the paused screen shows is the game's.
#pragma once

#include <functional>

namespace kit {

// Called once as a pause begins, with the last frame still on the back screen:
// it draws over it with the usual drawing calls, and the kit shows the result
// until the player goes on or quits. The drawing settings it changes are put
// back afterwards. Without a painter the last frame stays as it was.
void set_pause_painter(std::function<void()> paint);

}  // namespace kit
