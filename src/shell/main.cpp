/*
 * Starts the game with default options; its result becomes the exit status.
 */
#include "shell/game.h"

int main()
{
    return run_game_program(program_options{});
}
