// Where the running program lives, as the system tells it.
#pragma once

#include <filesystem>

namespace kit {

// The folder of the running executable, or an empty path when it cannot be told.
std::filesystem::path executable_folder();

}  // namespace kit
