// The game's command line: a table of options, each with its value's name,
// its help line and what it sets, so that an option is one row.
#pragma once

#include <string>
#include <vector>

struct game_command_line {
    bool help = false;
    bool version = false;
    std::string record_file;  // --record FILE: write the run as a replay
    std::string watch_file;   // --watch FILE, or a replay named alone (a double-click, a drop on the exe)
};

struct game_command_line_result {
    game_command_line options;
    std::string error;  // empty when the arguments were good

    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name.
game_command_line_result parse_game_arguments(const std::vector<std::string>& arguments);

// What --help prints, one line per row of the table.
std::string game_usage();

// Exit status of a command line that cannot be followed.
constexpr int exit_bad_usage = 2;
