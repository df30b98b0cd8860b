// Holding the game for files on their way. The game's frame that used such a
// file has already run, so holding goes through the same path as the pause:
// the game is not stepped until the files are there, and then plays on.
#include "kit/core/media_waiting.h"

#include "kit/platform/media_arrival.h"

namespace {

std::function<bool(const std::string&)> pending_check;  // a test's, else the platform's
bool waiting = false;  // a frame was held back and the files it used are not all there

bool frame_waits() { return kit::detail::frame_waits_for_pictures() || kit::detail::frame_waits_for_sounds(); }

}  // namespace

namespace kit::detail {

bool media_pending(const std::string& path) { return pending_check ? pending_check(path) : file_pending(path); }

void set_file_pending_check(std::function<bool(const std::string&)> check) { pending_check = std::move(check); }

bool wait_for_media()
{
    if (pictures_pending()) load_arrived_pictures();
    if (sounds_pending()) load_arrived_sounds();
    if (!waiting || frame_waits()) return waiting;
    waiting = false;
    forget_pictures_waited_for();
    play_held_sounds();
    show_waiting(false);
    return false;
}

bool hold_frame_for_media()
{
    if (!frame_waits()) {
        forget_pictures_waited_for();  // drawn outside a frame and arrived since
        return false;
    }
    waiting = true;
    show_waiting(true);
    return true;
}

}  // namespace kit::detail
