#include <cstdio>
#include <string>
#include <vector>

#include "kit/platform/console.h"
#include "program/command_line.h"
#include "program/data_folder.h"
#include "program/game.h"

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
    enter_data_folder();
    return run_game_program(program_options{});
}
