#include "program/command_line.h"

#include <algorithm>
#include <iterator>

namespace {

struct game_option {
    const char* name;
    const char* short_name;  // nullptr: none
    const char* value_name;  // nullptr: the option takes no value  // nullptr: the option takes no value
    const char* help;
    // Sets the option from its value; returns the reason the value is refused, or "".
    std::string (*apply)(game_command_line& into, const std::string& value);
};

const game_option game_options[] = {
    {"--help", "-h", nullptr, "print this help and end",
     [](game_command_line& into, const std::string&) {
         into.help = true;
         return std::string();
     }},
    {"--version", nullptr, nullptr, "print the version and end",
     [](game_command_line& into, const std::string&) {
         into.version = true;
         return std::string();
     }},
    {"--record", nullptr, "FILE", "record the run as a replay, written when the game ends or the ending is over",
     [](game_command_line& into, const std::string& file) {
         into.record_file = file;
         return std::string(file.empty() ? "--record needs a file name" : "");
     }},
    {"--watch", nullptr, "FILE", "watch a replay (FILE alone does the same)",
     [](game_command_line& into, const std::string& file) {
         into.watch_file = file;
         return std::string(file.empty() ? "--watch needs a file name" : "");
     }},
};

const game_option* find_option(const std::string& name)
{
    auto same = [&](const game_option& option) {
        return name == option.name || (option.short_name && name == option.short_name);
    };
    auto found = std::find_if(std::begin(game_options), std::end(game_options), same);
    return found == std::end(game_options) ? nullptr : &*found;
}

}  // namespace

game_command_line_result parse_game_arguments(const std::vector<std::string>& arguments)
{
    game_command_line_result result;
    for (std::size_t next = 0; next < arguments.size() && result.ok(); ++next) {
        const std::string& name = arguments[next];
        const game_option* option = find_option(name);
        if (!option && !name.empty() && name[0] != '-' && result.options.watch_file.empty()) {
            result.options.watch_file = name;  // a replay opened with the game
        } else if (!option) {
            result.error = "unknown option \"" + name + "\"";
        } else if (option->value_name && next + 1 == arguments.size()) {
            result.error = "option " + name + " needs a value (" + option->value_name + ")";
        } else {
            const std::string value = option->value_name ? arguments[++next] : std::string();
            result.error = option->apply(result.options, value);
        }
    }
    if (result.ok() && !result.options.record_file.empty() && !result.options.watch_file.empty())
        result.error = "give --record or --watch, not both";
    return result;
}

std::string game_usage()
{
    std::string usage = "usage: torlune [options] [REPLAY]\nPlays TORLUNE in its window, or watches a replay.\n";
    for (const game_option& option : game_options) {
        std::string left = "  ";
        if (option.short_name) left += std::string(option.short_name) + ", ";
        left += option.name;
        if (option.value_name) left += std::string(" ") + option.value_name;
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        usage += left + option.help + "\n";
    }
    return usage;
}
