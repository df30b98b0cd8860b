// The windowed game measured from outside: its CPU time from /proc, the paced
// frames from TORLUNE_FPS_LOG, its first frame and log lines from stderr, and
// key presses sent with xdotool to walk it from the title into stage 1.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench.h"

// Handed to both spawn calls, which is how variables set with setenv reach the children.
extern char** environ;

namespace {

// The monotonic clock is shared by all processes on the machine, so a moment reported by the game
// can be compared with one taken here.
double monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// User and system time of a running process, in milliseconds.
double process_cpu_ms(pid_t pid)
{
    // An unreadable file leaves the text empty, and the missing bracket below then gives -1.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program's name in brackets and may itself hold spaces or brackets,
    // so the fields are counted from the last closing one.
    const std::size_t after_name = text.rfind(')');
    if (after_name == std::string::npos) return -1;
    std::istringstream fields(text.substr(after_name + 2));
    std::string field;
    double user = 0, system = 0;
    // The first word after the name is field 3; fields 14 and 15 are user and system time.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::atof(field.c_str());
        if (i == 15) system = std::atof(field.c_str());
    }
    // Both are in clock ticks: at 100 ticks a second, 250 + 50 ticks are 3000 ms.
    return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The game may still be writing this log when it is read; each call reads it again from the start.
std::vector<double> frame_times(const std::string& file)
{
    std::vector<double> times;
    std::ifstream in(file);
    double t = 0;
    while (in >> t) times.push_back(t * 1e3);
    return times;
}

// Finds the program on PATH, waits for it to end and gives its exit code, or -1 if it could not be
// started or was ended by a signal.
int run_quietly(const std::vector<std::string>& words)
{
    // argv needs writable characters, and the copy must outlive the spawn call because argv points
    // into it.
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The rest of the line behind the first marker, or an empty string without one: "sound device: 512
// frames" with the marker "sound device: " gives "512 frames". A last line without a newline is
// taken to the end of the text.
std::string after(const std::string& text, const std::string& marker)
{
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t end = text.find('\n', at);
    return text.substr(at + marker.size(), end == std::string::npos ? std::string::npos : end - at - marker.size());
}

}  // namespace

// Starts the game, measures it while it sits on the title, then sends keys to take it further
// before stopping it. The frame figures thus come from the title alone, while the peak memory
// covers the whole run.
window_run measure_window(const std::string& game, int seconds)
{
    window_run result;
    if (!std::getenv("DISPLAY")) {
        result.problem = "no X display (run under xvfb-run)";
        return result;
    }
    // An array and not a literal, because mkdtemp writes the chosen name over the X's.
    char folder[] = "/tmp/torlune-bench-window-XXXXXX";
    if (!mkdtemp(folder)) {
        result.problem = std::strerror(errno);
        return result;
    }
    const std::string frames_file = std::string(folder) + "/frames.txt";
    const std::string log_file = std::string(folder) + "/stderr.txt";
    setenv("TORLUNE_FPS_LOG", frames_file.c_str(), 1);
    setenv("TORLUNE_REPORT_FIRST_FRAME", "1", 1);
    std::vector<std::string> words{game};
    std::vector<char*> argv{words[0].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // A file needs no reader while this function sleeps, whereas a pipe could fill up and block
    // the game.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // Taken just before the spawn, so the first-frame time includes loading the program.
    const double started = monotonic_ms();
    int error = posix_spawn(&child, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Cleared at once, as the xdotool children started later inherit this environment too.
    unsetenv("TORLUNE_FPS_LOG");
    unsetenv("TORLUNE_REPORT_FIRST_FRAME");
    if (error != 0) {
        result.problem = "cannot start " + game + ": " + std::strerror(error);
        return result;
    }
    // Settled on the title: then a minute (or as asked) of frames and CPU.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double cpu_before = process_cpu_ms(child);
    // Marks where the settled part of the log begins; frames shown during the three seconds before
    // it are left out.
    const std::size_t frames_before = frame_times(frames_file).size();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu_after = process_cpu_ms(child);
    const std::vector<double> times = frame_times(frames_file);
    // Two new frames are the least that give an interval. With 180 frames before and 3780 after,
    // 7200 ms of CPU over 3600 frames is 2 ms each, and the loop from 181 gives 3599 intervals.
    if (times.size() > frames_before + 1 && cpu_before >= 0) {
        result.cpu_per_frame_ms = (cpu_after - cpu_before) / static_cast<double>(times.size() - frames_before);
        for (std::size_t i = frames_before + 1; i < times.size(); ++i)
            result.intervals_ms.push_back(times[i] - times[i - 1]);
    }
    // Into the first stage as a player would: Z through the title, the story and its pages, the select.
    run_quietly({"xdotool", "search", "--sync", "--name", "^TORLUNE$", "windowfocus", "--sync"});
    // The keys go to whichever window has the focus, hence the focusing step first. The pauses
    // alone make this last 22.5 seconds.
    for (int press = 0; press < 90; ++press) {
        run_quietly({"xdotool", "key", "z"});
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and returns its resource usage in one step. The log is read only
    // afterwards, when the game can add nothing more.
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(log_file);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long long s = 0, ns = 0;
    // The digits after the point are read as a whole number of nanoseconds, which holds only if
    // all nine are written: 12.500000000 is 12500 ms. Without the line first_frame_ms keeps its
    // default.
    if (std::sscanf(after(log, "TORLUNE first frame at ").c_str(), "%lld.%lld", &s, &ns) == 2)
        result.first_frame_ms = static_cast<double>(s) * 1e3 + static_cast<double>(ns) / 1e6 - started;
    result.present_path = after(log, "the window shows its frames through ");
    // atoi reads the leading number and gives 0 if the line is absent.
    result.audio_buffer_frames = std::atoi(after(log, "sound device: ").c_str());
    std::remove(frames_file.c_str());
    std::remove(log_file.c_str());
    // rmdir removes only an empty folder, so both files go first.
    rmdir(folder);
    // The exit status has no part in this, since the game is ended by a signal from here.
    result.ok = !result.intervals_ms.empty();
    if (!result.ok) result.problem = "the game showed no paced frames; it said:\n" + log;
    return result;
}
