/*
 * Moves the process into the data folder, then runs the game with default options. The move has to
 * come first, because the media are opened by relative paths. If it fails, the reason goes to
 * stderr and the game still starts from the old folder.
 */
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "kit/platform/folders.h"
#include "program/data_folder.h"
#include "program/game.h"

namespace {

bool exists(const std::filesystem::path& path)
{
    // The error_code overload returns false on failure instead of throwing.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The game reads everything relative to the working folder, wherever it was started from.
void enter_data_folder()
{
    std::error_code error;
    std::filesystem::path working = std::filesystem::current_path(error);
    std::filesystem::path folder = choose_data_folder(kit::executable_folder(), working, exists);
    if (folder == working) return;
    std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "TORLUNE: cannot enter the game folder %s (%s)\n", folder.string().c_str(),
                     error.message().c_str());
    }
}

}  // namespace

int main()
{
    enter_data_folder();
    return run_game_program(program_options{});
}
