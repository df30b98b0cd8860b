// On the desktop the game's loop is the kit's own: each step waits for its
// sixtieth of a second in ScreenFlip (a window) or runs at once (headless).
#include "kit/kit_internal.h"

namespace kit {

int run_frames(const std::function<void()>& frame)
{
    int message = 0;
    while (detail::step_frame(frame, message)) {
    }
    return message;
}

}  // namespace kit
