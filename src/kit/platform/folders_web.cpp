// Folders in a browser: the page's files sit in the working folder, and the
// game writes nothing of its own (its log goes to the browser's console).
#include "kit/kit_internal.h"
#include "kit/platform/folders.h"

namespace kit {

std::filesystem::path executable_folder() { return {}; }

}  // namespace kit

namespace kit::detail {

std::filesystem::path log_file_path() { return {}; }

}  // namespace kit::detail
