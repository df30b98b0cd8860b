// The Windows files' shared way to the system's known folders (fonts, local application data).
#pragma once

#include <shlobj.h>
#include <windows.h>

#include <filesystem>

namespace kit::detail {

// The folder, or an empty path when the system does not give it.
std::filesystem::path known_folder(const KNOWNFOLDERID& id);

}  // namespace kit::detail
