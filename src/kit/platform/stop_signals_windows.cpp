// Ctrl+C, Ctrl+Break and closing the console on Windows: the first asks the game
// to stop; a second ends the process at once in case the loop is stuck.
#include <windows.h>

#include "kit/kit_internal.h"

namespace {

bool installed = false;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI on_console_event(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
    }
    if (kit::detail::stop_signal_count() > 0) ExitProcess(1);
    kit::detail::count_stop_signal();
    // The process ends when this returns from a closing console: give the
    // game's loop the time to see the request and finish on its own.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(4000);
    return TRUE;
}

}  // namespace

namespace kit::detail {

void install_stop_signals()
{
    if (installed) return;
    reset_stop_signals();
    SetConsoleCtrlHandler(on_console_event, TRUE);
    installed = true;
}

void remove_stop_signals()
{
    if (!installed) return;
    SetConsoleCtrlHandler(on_console_event, FALSE);
    installed = false;
}

}  // namespace kit::detail
