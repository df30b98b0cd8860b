// Ctrl+C and a polite kill (SIGINT, SIGTERM) on Linux: the first asks the game
// to stop; a second ends the process at once in case the loop is stuck.
#include <csignal>

#include "kit/kit_internal.h"

namespace {

bool installed = false;
struct sigaction previous_int {
}, previous_term{};

void on_stop_signal(int number)
{
    if (kit::detail::stop_signal_count() > 0) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    kit::detail::count_stop_signal();
}

}  // namespace

namespace kit::detail {

void install_stop_signals()
{
    if (installed) return;
    reset_stop_signals();
    struct sigaction action {};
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

}  // namespace kit::detail
