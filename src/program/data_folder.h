// Where the game's files are: found before anything is loaded, since every
// picture, sound and stage file is named relative to the working folder.
#pragma once

#include <filesystem>
#include <functional>

using path_exists = std::function<bool(const std::filesystem::path&)>;

// The executable's folder when it holds media/ or fonts.jpg (a build or an
// unpacked copy), else <executable>/../share/torlune when that holds media/
// (an installed copy), else the working folder as it is.
std::filesystem::path choose_data_folder(const std::filesystem::path& executable_folder,
                                         const std::filesystem::path& working_folder, const path_exists& exists);
