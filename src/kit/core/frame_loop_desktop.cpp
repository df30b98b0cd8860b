// On the desktop the game's loop is the kit's own: each step waits for its
// sixtieth of a second in ScreenFlip (a window) or runs at once (headless).
#include "kit/kit_internal.h"
#include "kit/video/pictures.h"

namespace kit::detail {

void work_ahead_after_frame(bool frame_shown) { decode_pictures_ahead(frame_shown); }

}  // namespace kit::detail

namespace kit {

int run_frames(const std::function<void()>& frame)
{
    int message = 0;
    while (detail::step_frame(frame, message)) {
    }
    return message;
}

}  // namespace kit
