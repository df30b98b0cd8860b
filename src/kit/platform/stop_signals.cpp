// A stop from outside (Ctrl+C, a polite kill, a closing console) ends the game
// through ProcessMessage, like closing the window. The platform files count them.
#include <atomic>

#include "kit/kit_internal.h"

namespace {

// Lock-free, so the Linux signal handler and the Windows console thread may touch it.
std::atomic<int> stop_signals{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool quit_asked = false;

}  // namespace

namespace kit::detail {

int stop_signal_count() { return stop_signals.load(); }
void count_stop_signal() { stop_signals.fetch_add(1); }
void reset_stop_signals() { stop_signals.store(0); }
bool stop_signal_received() { return stop_signals.load() > 0; }
bool quit_requested() { return quit_asked || stop_signal_received(); }
void clear_quit_request() { quit_asked = false; }

}  // namespace kit::detail

namespace kit {

void request_quit() { quit_asked = true; }

}  // namespace kit
