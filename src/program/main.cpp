#include <cstdio>
#include <string_view>

#include "kit/platform/console.h"
#include "program/data_folder.h"
#include "program/game.h"

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--version") {
        kit::reach_parent_console();
        std::printf("TORLUNE %s\n", TORLUNE_VERSION);
        return 0;
    }
    enter_data_folder();
    return run_game_program(program_options{});
}
