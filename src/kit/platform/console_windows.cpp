// Windows streams start in text mode, which writes "\n" as "\r\n": binary mode keeps it.
// A windowed program starts without streams and borrows its parent's console.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "kit/platform/console.h"

namespace kit {

void write_plain_lines(std::FILE* stream)
{
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
}

void reach_parent_console()
{
    // A stream already redirected, or already a console, stays where it goes.
    auto unset = [](DWORD which) {
        HANDLE handle = GetStdHandle(which);
        return !handle || handle == INVALID_HANDLE_VALUE;
    };
    const bool out_unset = unset(STD_OUTPUT_HANDLE), error_unset = unset(STD_ERROR_HANDLE);
    if ((!out_unset && !error_unset) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    const bool out_reached = !out_unset || std::freopen("CONOUT$", "w", stdout);
    const bool error_reached = !error_unset || std::freopen("CONOUT$", "w", stderr);
    // Neither reopened: the console is let go, and the lines go nowhere as without one.
    if (!out_reached && !error_reached) FreeConsole();
}

}  // namespace kit
