// Where the game's files are: found before anything is loaded, since every
// picture, sound and stage file is named relative to the working folder.
#pragma once

#include <filesystem>
#include <functional>

using path_exists = std::function<bool(const std::filesystem::path&)>;

// The executable's folder when it holds media/ or fonts.jpg (a build or an
// unpacked copy), else <executable>/../share/torlune when that holds media/
// (installed from the build), else <executable>/../share/games/torlune (the
// Debian package's /usr/games and /usr/share/games), else the working folder.
std::filesystem::path choose_data_folder(const std::filesystem::path& executable_folder,
                                         const std::filesystem::path& working_folder, const path_exists& exists);

// Makes the folder choose_data_folder picks for the running program the
// working folder; a folder it cannot enter is reported on standard error.
void enter_data_folder();

// When the working folder has no media/ and loading the media logged
// failures, one line that names the folder looked in, beside the files' own.
void report_missing_media_folder(std::size_t log_lines_before_loading);
