// The kit's log: kept in memory, echoed on stderr, and in a windowed game
// appended to a file in the player's own folders (kit::detail::log_file_path)
// so a report can include it.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "kit/kit_internal.h"

namespace {

std::vector<std::string> lines;

// Best effort: a read-only home or a missing HOME must not stop the game.
void append_to_file(const std::string& line)
{
    std::filesystem::path path = kit::detail::log_file_path();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    if (!out) {
        // Said once: the player may want the log, and every line would say it again.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "TORLUNE kit: cannot write the log file %s; the log goes to standard error only\n",
                         path.string().c_str());
        told = true;
        return;
    }
    std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    // The log is written from the game's thread only, so the shared result is safe.
    if (const std::tm* local = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", local);
    out << stamp << ' ' << line << '\n';
}

}  // namespace

namespace kit {

void log(const std::string& line)
{
    lines.push_back(line);
    std::fprintf(stderr, "TORLUNE kit: %s\n", line.c_str());
    const detail::kit_settings& s = detail::settings();
    if (!s.headless && s.log_to_file) append_to_file(line);
}

const std::vector<std::string>& log_lines() { return lines; }

}  // namespace kit

int SetOutApplicationLogValidFlag(int enabled)
{
    kit::detail::settings().log_to_file = enabled != FALSE;
    return 0;
}
