/*
 * Tries the candidate folders in order through the caller's exists and returns the choice without
 * changing the working folder.
 */
#include "program/data_folder.h"

std::filesystem::path choose_data_folder(const std::filesystem::path& executable_folder,
                                         const std::filesystem::path& working_folder, const path_exists& exists)
{
    // An empty folder would make the tests below relative to the working folder.
    if (executable_folder.empty()) return working_folder;
    if (exists(executable_folder / "media") || exists(executable_folder / "fonts.jpg")) {
        return executable_folder;
    }
    std::filesystem::path installed = executable_folder / ".." / "share" / "torlune";
    if (exists(installed / "media")) return installed;
    return working_folder;
}
