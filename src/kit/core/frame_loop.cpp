// One step of the game's loop, the same whoever runs it: the messages, the
// game's frame, the flip. The desktop's loop and the browser's both call it.
#include "kit/kit_internal.h"

namespace kit::detail {

bool step_frame(const std::function<void()>& frame, int& message)
{
    message = ProcessMessage();
    if (message != 0) return false;
    if (game_held()) return true;  // the window keeps showing what it showed
    frame();
    ScreenFlip();
    return true;
}

}  // namespace kit::detail
