// Folders on Linux: the executable through /proc, the log in the XDG state folder.
#include <cstdlib>
#include <system_error>

#include "kit/kit_internal.h"
#include "kit/platform/folders.h"

namespace kit {

std::filesystem::path executable_folder()
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path();
}

}  // namespace kit

namespace kit::detail {

std::filesystem::path log_file_path()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::filesystem::path(state) / "torlune" / "torlune.log";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return std::filesystem::path(home) / ".local" / "state" / "torlune" / "torlune.log";
}

}  // namespace kit::detail
