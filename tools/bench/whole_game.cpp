// The recorded whole game, title to title: headless in this process, the CPU
// each frame costs (its own work and the pictures decoded after it), and in a
// real window through the runner, the intervals between its paced frames,
// scene changes included.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench.h"
#include "kit/kit.h"
#include "program/game.h"
#include "replay/input_script.h"
#include "replay/replay_session.h"

namespace {

// The clock counts the calling thread only, so work done on other threads is left out; a reading
// has meaning only as a difference from another one on the same thread.
double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// False if the file cannot be opened or the parser refuses it. The steps are replaced either way,
// so they are to be used only after true.
bool read_steps(const std::string& file, std::vector<script_step>& steps)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    script_parse_result parsed = parse_input_script(text.str());
    steps = std::move(parsed.steps);
    return in && parsed.ok();
}

// Turns the logged seconds into milliseconds. Reading ends at the first word that is not a number,
// and a file that cannot be opened gives an empty list.
std::vector<double> frame_times_ms(const std::string& file)
{
    std::vector<double> times;
    std::ifstream in(file);
    double t = 0;
    while (in >> t) times.push_back(t * 1e3);
    return times;
}

}  // namespace

// Runs the game in this process with a replay session feeding it the script, and takes the costs
// from a callback on each frame. The callback holds references to this function's locals, so the
// frame hook must be gone before it returns.
whole_game_frames measure_whole_game_headless(const std::string& script, unsigned int seed)
{
    whole_game_frames result;
    std::vector<script_step> steps;
    if (!read_steps(script, steps)) {
        result.problem = "cannot read the script " + script;
        return result;
    }
    runner_options options;
    // The session and the program are given the same seed.
    options.seed = seed;
    options.has_input = true;
    // The session gets a stream that discards what is written, kept open until the run is over and
    // the hook is cleared.
    std::FILE* no_dumps = std::fopen("/dev/null", "w");
    replay_session session(options, std::move(steps), nullptr, no_dumps);
    // Frame 0 carries the start-up, measured apart; each later frame runs from the hook before it.
    double last = 0;
    session.watch_frames([&](std::int64_t frame) {
        // Read before any bookkeeping. With readings of 500 at frame 0, 504 at frame 1 and 522 at
        // frame 2, the costs stored are 4 and 18 ms, and the second also enters
        // longer_than_a_frame, being above 16.67.
        const double now = thread_cpu_ms();
        const game* running = running_game();
        if (frame > 0 && now - last > result.heaviest_ms && running) {
            result.heaviest_ms = now - last;
            result.heaviest_scene = running->scene;
            result.heaviest_scene_frame = running->scene_frame;
        }
        if (frame > 0) result.frame_cpu_ms.push_back(now - last);
        if (frame > 0 && running)
            result.heaviest.push_back({now - last, static_cast<long long>(frame), running->scene, running->scene_frame,
                                       kit::picture_decoding_this_frame()});
        if (frame > 0 && now - last > 1000.0 / 60 && running)
            result.longer_than_a_frame.push_back({now - last, running->scene, running->scene_frame});
        last = now;
    });
    // The callback is set and the session installed before the program starts, since
    // run_game_program returns only when the run has ended.
    session.install();
    program_options game_options;
    game_options.headless = true;
    game_options.seeded = true;
    game_options.seed = seed;
    const int status = run_game_program(game_options);
    kit::set_frame_hook(nullptr);
    std::fclose(no_dumps);
    constexpr std::size_t heaviest_kept = 12;
    // Capped at the number of entries, so that a run with fewer than 12 keeps them all and the
    // iterator never passes the end.
    const auto kept = result.heaviest.begin() + std::ptrdiff_t(std::min(heaviest_kept, result.heaviest.size()));
    // Only the kept front part is put in order, costliest first; frame_cpu_ms stays in frame
    // order.
    std::partial_sort(result.heaviest.begin(), kept, result.heaviest.end(),
                      [](const auto& a, const auto& b) { return a.cpu_ms > b.cpu_ms; });
    result.heaviest.erase(kept, result.heaviest.end());
    // At least one frame after frame 0 is needed as well as a zero status.
    result.ok = status == 0 && !result.frame_cpu_ms.empty();
    if (!result.ok) result.problem = "the whole game did not run headless";
    return result;
}

// Plays the script to its end in a child process, which logs its frame times to a file read
// afterwards. The problem text has meaning only when ok is false.
replay_window_run measure_replay_window(const std::string& runner, const std::string& script, unsigned int seed,
                                        const std::string& folder)
{
    replay_window_run result;
    // The process id in the name keeps two benches running at once from sharing a log.
    const std::string frames_file =
        (std::filesystem::temp_directory_path() / ("torlune-bench-replay-" + std::to_string(getpid()) + ".txt"))
            .string();
    // The child inherits the environment, so the variable is set before the start, and cleared
    // after it to keep later children from logging to the same file.
    setenv("TORLUNE_FPS_LOG", frames_file.c_str(), 1);
    child_run run =
        run_child(runner, {"--window", "--seed", std::to_string(seed), "--input", script, "--dir", folder}, false);
    unsetenv("TORLUNE_FPS_LOG");
    const std::vector<double> times = frame_times_ms(frames_file);
    std::filesystem::remove(frames_file);
    // N times give N - 1 intervals: 100, 117 and 133 ms become 17 and 16. An empty or one-line log
    // gives none.
    for (std::size_t i = 1; i < times.size(); ++i) result.intervals_ms.push_back(times[i] - times[i - 1]);
    result.ok = run.ok && !result.intervals_ms.empty();
    result.problem = run.ok ? "no paced frames" : run.problem;
    return result;
}
