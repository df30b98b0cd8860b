// Folders on Windows: the executable from the loader, the log in the user's
// local application data folder (%LOCALAPPDATA%\TORLUNE).
#include <string>

#include "kit/kit_internal.h"
#include "kit/platform/folders.h"
#include "kit/platform/folders_windows.h"

namespace kit {

std::filesystem::path executable_folder()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);  // a long path: ask again with room for it
    }
}

}  // namespace kit

namespace kit::detail {

std::filesystem::path known_folder(const KNOWNFOLDERID& id)
{
    PWSTR found = nullptr;
    std::filesystem::path folder;
    if (SHGetKnownFolderPath(id, 0, nullptr, &found) == S_OK && found) folder = found;
    CoTaskMemFree(found);
    return folder;
}

std::filesystem::path log_file_path()
{
    std::filesystem::path local = known_folder(FOLDERID_LocalAppData);
    if (local.empty()) return {};
    return local / "TORLUNE" / "torlune.log";
}

}  // namespace kit::detail
