#include "program/data_folder.h"

#include <cstdio>
#include <system_error>

#include "kit/kit.h"
#include "kit/platform/folders.h"

std::filesystem::path choose_data_folder(const std::filesystem::path& executable_folder,
                                         const std::filesystem::path& working_folder, const path_exists& exists)
{
    if (executable_folder.empty()) return working_folder;
    if (exists(executable_folder / "media") || exists(executable_folder / "fonts.jpg")) {
        return executable_folder;
    }
    const std::filesystem::path share = executable_folder / ".." / "share";
    for (const std::filesystem::path& installed : {share / "torlune", share / "games" / "torlune"})
        if (exists(installed / "media")) return installed;
    return working_folder;
}

void enter_data_folder()
{
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    auto exists = [](const std::filesystem::path& path) {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    };
    const std::filesystem::path folder = choose_data_folder(kit::executable_folder(), working, exists);
    if (folder == working) return;
    std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "TORLUNE: cannot enter the game folder %s (%s)\n", folder.string().c_str(),
                     error.message().c_str());
    }
}

void report_missing_media_folder(std::size_t log_lines_before_loading)
{
    std::error_code error;
    if (kit::log_lines().size() == log_lines_before_loading || std::filesystem::is_directory("media", error)) return;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    kit::log("no media folder in " + folder.string() + ": the game's pictures, sounds and music are missing");
}
