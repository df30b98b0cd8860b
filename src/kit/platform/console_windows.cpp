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
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE) return;  // redirected, or already a console
    if (AttachConsole(ATTACH_PARENT_PROCESS)) std::freopen("CONOUT$", "w", stdout);
}

}  // namespace kit
