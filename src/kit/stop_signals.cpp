// Ctrl+C or a polite kill ends the game through ProcessMessage, like closing
// the window; a second one ends the process at once in case the loop is stuck.
#include <csignal>

#include "kit/kit_internal.h"

namespace {

volatile std::sig_atomic_t stop_signals = 0;
bool quit_asked = false;
bool installed = false;
struct sigaction previous_int{}, previous_term{};

void on_stop_signal(int number)
{
    if (stop_signals > 0) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    stop_signals = stop_signals + 1;
}

}  // namespace

namespace kit::detail {

void install_stop_signals()
{
    if (installed) return;
    stop_signals = 0;
    struct sigaction action{};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_int);
    sigaction(SIGTERM, &action, &previous_term);
    installed = true;
}

void remove_stop_signals()
{
    if (!installed) return;
    sigaction(SIGINT, &previous_int, nullptr);
    sigaction(SIGTERM, &previous_term, nullptr);
    installed = false;
}

bool stop_signal_received() { return stop_signals > 0; }
bool quit_requested() { return quit_asked || stop_signal_received(); }
void clear_quit_request() { quit_asked = false; }

}  // namespace kit::detail

namespace kit {

void request_quit() { quit_asked = true; }

}  // namespace kit
