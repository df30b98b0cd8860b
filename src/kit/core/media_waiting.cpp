// Holding the game for files on their way. The game's frame that used such a
// file has already run, so holding goes through the same path as the pause:
// the game is not stepped until the files are there, and then plays on.
#include "kit/core/media_waiting.h"

#include <SDL.h>

#include "kit/kit_internal.h"
#include "kit/platform/media_arrival.h"
#include "kit/video/pictures.h"

namespace {

// Files that arrive together (all of them, when the player waits on the
// page's cover) are read a few milliseconds' worth a frame, so that no frame
// stops to read them all; a frame that needs one still waits for it.
constexpr double reading_ms_per_frame = 4.0;

std::function<bool(const std::string&)> pending_check;  // a test's, else the platform's
std::function<bool(const std::string&)> growing_check;  // likewise
bool waiting = false;                                   // a frame was held back and the files it used are not all there

bool frame_waits() { return kit::detail::frame_waits_for_pictures() || kit::detail::frame_waits_for_sounds(); }

// Reads the files that arrived, at least one and more for `budget_ms`.
void read_arrived_files(double budget_ms)
{
    using namespace kit::detail;
    const Uint64 until =
        SDL_GetPerformanceCounter() + Uint64(budget_ms / 1000.0 * double(SDL_GetPerformanceFrequency()));
    const auto time_left = [until] { return SDL_GetPerformanceCounter() < until; };
    if (pictures_pending()) load_arrived_pictures(time_left);
    if (sounds_pending() && time_left()) load_arrived_sounds(time_left);
}

}  // namespace

namespace kit::detail {

bool media_pending(const std::string& path) { return pending_check ? pending_check(path) : file_pending(path); }

void set_file_pending_check(std::function<bool(const std::string&)> check) { pending_check = std::move(check); }

bool media_growing(const std::string& path) { return growing_check ? growing_check(path) : file_growing(path); }

void set_file_growing_check(std::function<bool(const std::string&)> check) { growing_check = std::move(check); }

bool wait_for_media()
{
    // A step the window will not show reads one file: the shown step has the frame's time.
    read_arrived_files(finished_frames_shown() ? reading_ms_per_frame : 0);
    if (!waiting || frame_waits()) return waiting;
    waiting = false;
    forget_pictures_waited_for();
    play_held_sounds();
    show_waiting(false);
    return false;
}

void work_ahead_while_held()
{
    read_arrived_files(reading_ms_per_frame);
    decode_pictures_ahead();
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
