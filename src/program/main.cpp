#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kit/platform/console.h"
#include "program/command_line.h"
#include "program/data_folder.h"
#include "program/game.h"
#include "program/replay_loading.h"

namespace {

std::string absolute_path(const std::string& file)
{
    std::error_code error;
    return file.empty() ? file : std::filesystem::absolute(file, error).string();
}

}  // namespace

int main(int argc, char** argv)
{
    const game_command_line_result parsed = parse_game_arguments({argv + 1, argv + argc});
    if (!parsed.ok()) {
        kit::reach_parent_console();
        std::fprintf(stderr, "torlune: %s\n%s", parsed.error.c_str(), game_usage().c_str());
        return exit_bad_usage;
    }
    if (parsed.options.help || parsed.options.version) {
        kit::reach_parent_console();
        if (parsed.options.help) std::fputs(game_usage().c_str(), stdout);
        else std::printf("TORLUNE %s\n", TORLUNE_VERSION);
        return 0;
    }
    program_options options;
    options.version = TORLUNE_VERSION;
    // Files named on the command line are the caller's, from where it stood.
    options.record_file = absolute_path(parsed.options.record_file);
    const std::string watch_file = absolute_path(parsed.options.watch_file);
    // The stage files the replay's digest is held against are the game folder's.
    enter_data_folder();
    replay_load_result watched;
    if (!watch_file.empty()) {
        watched = load_replay_file(watch_file, options.version);
        if (!watched.ok()) {
            kit::reach_parent_console();
            std::fprintf(stderr, "torlune: %s\n", watched.error.c_str());
            return exit_bad_usage;
        }
        options.watch = &watched.run;
    }
    return run_game_program(options);
}
