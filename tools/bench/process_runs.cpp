// The real program as a child process: when its first frame showed (the kit
// reports it on the shared monotonic clock when TORLUNE_REPORT_FIRST_FRAME is
// set) and its peak resident memory (wait4's ru_maxrss).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench.h"

extern char** environ;

namespace {

double monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The reported moment and the main thread's CPU time until then, in
// milliseconds, from "TORLUNE first frame at S.NNNNNNNNN after S.NNNNNNNNN s of CPU".
bool read_first_frame(const std::string& line, double& at_ms, double& cpu_ms)
{
    long long seconds = 0, nanoseconds = 0, cpu_seconds = 0, cpu_nanoseconds = 0;
    if (std::sscanf(line.c_str(), "TORLUNE first frame at %lld.%lld after %lld.%lld", &seconds, &nanoseconds,
                    &cpu_seconds, &cpu_nanoseconds) != 4)
        return false;
    at_ms = static_cast<double>(seconds) * 1e3 + static_cast<double>(nanoseconds) / 1e6;
    cpu_ms = static_cast<double>(cpu_seconds) * 1e3 + static_cast<double>(cpu_nanoseconds) / 1e6;
    return true;
}

}  // namespace

child_run run_child(const std::string& program, const std::vector<std::string>& arguments, bool stop_at_first_frame)
{
    child_run result;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        result.problem = std::strerror(errno);
        return result;
    }
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    setenv("TORLUNE_REPORT_FIRST_FRAME", "1", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const double started = monotonic_ms();
    int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("TORLUNE_REPORT_FIRST_FRAME");
    close(pipe_ends[1]);
    if (error != 0) {
        close(pipe_ends[0]);
        result.problem = "cannot start " + program + ": " + std::strerror(error);
        return result;
    }

    // Everything the child writes to stderr is read, so it never blocks on a full pipe.
    std::FILE* from_child = fdopen(pipe_ends[0], "r");
    char buffer[4096];
    std::string last_lines;
    while (std::fgets(buffer, sizeof buffer, from_child)) {
        double at = 0;
        if (result.first_frame_ms < 0 && read_first_frame(buffer, at, result.first_frame_cpu_ms)) {
            result.first_frame_ms = at - started;
            if (stop_at_first_frame) kill(child, SIGTERM);
        } else {
            last_lines += buffer;
            if (last_lines.size() > 2000) last_lines.erase(0, last_lines.size() - 2000);
        }
    }
    std::fclose(from_child);

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    result.cpu_ms =
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    const bool exited_well = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool stopped_as_asked = stop_at_first_frame && result.first_frame_ms >= 0 &&
                                  (exited_well || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM));
    result.ok = exited_well || stopped_as_asked;
    if (!result.ok) result.problem = program + " failed; it said:\n" + last_lines;
    return result;
}
