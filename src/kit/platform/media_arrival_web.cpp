// The page writes the game's files into the file system as they download and
// says which are still on their way, and which have only their beginning;
// under Node (no page) all are there.
#include <emscripten.h>

#include "kit/platform/media_arrival.h"

namespace kit::detail {

// (clang-format would take the JavaScript's === apart.)
// clang-format off
bool file_pending(const std::string& path)
{
    return EM_ASM_INT(
               {
                   if (typeof Module.torluneMediaPending !== 'function') return 0;
                   return Module.torluneMediaPending(UTF8ToString($0)) ? 1 : 0;
               },
               path.c_str()) != 0;
}

bool file_growing(const std::string& path)
{
    return EM_ASM_INT(
               {
                   if (typeof Module.torluneMediaGrowing !== 'function') return 0;
                   return Module.torluneMediaGrowing(UTF8ToString($0)) ? 1 : 0;
               },
               path.c_str()) != 0;
}

void show_waiting(bool on)
{
    EM_ASM(
        {
            if (typeof Module.torluneWaiting === 'function') Module.torluneWaiting($0 != 0);
        },
        on ? 1 : 0);
}
// clang-format on

}  // namespace kit::detail
