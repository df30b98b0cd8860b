// torlune-bench: prints, as median and worst of several runs, the CPU cost of
// a calm stage frame and of the heaviest frame, the time from process start
// to the first shown frame, and the peak resident memory of a full run; then
// the table of goals, headless beside a real window (a minute on the title,
// then pressed on into stage 1), and a histogram of the window's frame intervals.
// The recorded whole game gives the heaviest frame headless and, replayed in a
// window --replay-runs times (3.6 minutes each), the longest frame interval.
//   usage: torlune-bench [--runs N] [--script FILE] [--window-seconds N] [--replay-runs N]
//                        [--histogram FILE.png] [--whole-game-only] [--seek-only]
// --seek-only times seeking in the whole game's replay (headless): from the start to
// the last frame, back to the middle, back to the start, on to the middle.
// --whole-game-only measures the recorded whole game alone: its peak memory and
// heaviest frames headless, then --replay-runs runs in a window, each run's
// longest interval and intervals over 33 ms, and their medians.
// The full run is the recorded whole game (tests/replays) unless a script is given.
// It runs from the game folder it was built into; the window needs an X display
// (xvfb-run torlune-bench) and xdotool, else the window's figures are left out.
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench.h"
#include "figures.h"

namespace {

// Judged against the slowest sample through print_figures, so one frame of 2.1 ms misses the goal
// even when the median is well below it.
constexpr double heavy_goal_ms = 2.0;
// The table's goal column repeats this limit as literal text ("<= 1.5 ms"), as it does for the
// memory, start-up and buffer limits; change both together.
constexpr double window_frame_cpu_goal_ms = 1.5;
constexpr double whole_game_memory_goal_mb = 48.0;
constexpr double window_memory_goal_mb = 96.0;
constexpr double runner_first_frame_goal_ms = 100.0;
// Used twice: print_figures holds the slowest wall-clock start to it, while the table holds the
// median main-thread CPU time to it.
constexpr double window_first_frame_goal_ms = 200.0;
constexpr double frame_ms = 1000.0 / 60.0;
// Allowed distance of the 1st and the 99th percentile from frame_ms, so both must lie between
// about 14.7 and 18.7 ms.
constexpr double pacing_band_ms = 2.0;
// summarise_intervals counts long frames with its own literal 33.0, and the printed texts say 33
// ms too; all of them have to move together.
constexpr double longest_frame_goal_ms = 33.0;
constexpr int audio_buffer_goal_frames = 1024;
// 60 seconds at 60 frames a second, which matches the default of --window-seconds; that option
// changes the window's side only.
constexpr int title_frames = 3600;  // the headless minute on the title, to match the window's

// Takes the first three fields of /proc/loadavg. If the file cannot be read they stay empty and
// the result is just two spaces.
std::string load_average()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Through the title, the story and its pages to the stage select, into the
// first stage, then running, rising and shooting there.
std::string default_full_run_script()
{
    std::string script = "# torlune-bench: title to the first stage and play there\n";
    // Each press of Z is followed by a line without keys, so the key is released before the next
    // press. One round counts 16, all 90 together 1440.
    for (int i = 0; i < 90; ++i) script += "1 Z\n15\n";
    for (int i = 0; i < 40; ++i) script += "20 RIGHT\n1 RIGHT Z\n10 RIGHT X\n20 LEFT\n1 LEFT Z\n";
    return script;
}

// Creates a uniquely named file holding the text and returns its path, or an empty string when it
// cannot be created. The caller has to remove the file.
std::string write_temporary(const std::string& text)
{
    // Must be a writable array: mkstemp replaces the X characters in place, and the result is the
    // name returned below.
    char pattern[] = "/tmp/torlune-bench-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) return "";
    close(fd);
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before a child process opens it.
    std::ofstream(pattern, std::ios::binary) << text;
    return pattern;
}

// The recorded whole game: its peak memory and heaviest frames headless, and
// `replay_runs` runs in a window with each run's longest interval.
int measure_whole_game_only(const std::string& runner, const std::string& folder, int replay_runs)
{
    const std::filesystem::path script = std::filesystem::path(TORLUNE_SOURCE_DIR) / "tests/replays/whole_game.txt";
    // Run as a child so that the peak memory is the runner's own and not mixed with the
    // benchmark's. The seed matches the one given to the other two measurements of this recording
    // below.
    child_run full = run_child(runner, {"--seed", "2", "--input", script.string(), "--dir", folder}, false);
    if (!full.ok) {
        std::fprintf(stderr, "torlune-bench: %s\n", full.problem.c_str());
        return 1;
    }
    std::printf("whole game headless: peak memory %.1f MB (load average %s)\n", full.peak_rss_mb,
                load_average().c_str());
    // Plays inside this process and therefore relies on main having made the game folder the
    // working folder.
    whole_game_frames frames = measure_whole_game_headless(script.string(), 2);
    if (!frames.ok) {
        std::fprintf(stderr, "torlune-bench: %s\n", frames.problem.c_str());
        return 1;
    }
    const figures cpu = summarise(frames.frame_cpu_ms);
    std::printf("whole game headless: %zu frames, CPU median %.2f ms, heaviest %.1f ms\n", cpu.count, cpu.median,
                cpu.worst);
    for (const auto& heavy : frames.heaviest)
        std::printf(
            "  heavy: %.2f ms, frame %lld (after it: scene %d, scene_frame %d); pixels decoded ahead"
            " %lld, formed ahead %lld; while drawing %d decoded (largest %lld px), %lld px formed\n",
            heavy.cpu_ms, heavy.frame, heavy.scene, heavy.scene_frame, static_cast<long long>(heavy.pictures.ahead),
            static_cast<long long>(heavy.pictures.formed_ahead), heavy.pictures.while_drawing,
            static_cast<long long>(heavy.pictures.largest_while_drawing),
            static_cast<long long>(heavy.pictures.formed_while_drawing));
    // One entry per window run in each. The counts in `over` are kept as doubles so that summarise
    // can take their median too.
    std::vector<double> longest, over;
    // Without DISPLAY, or with a count of 0, no run takes place and the function still succeeds
    // with the headless figures alone.
    for (int run = 0; run < replay_runs && std::getenv("DISPLAY"); ++run) {
        // Read before the replay starts, because the replay itself raises the load.
        const std::string load = load_average();
        replay_window_run replayed = measure_replay_window(runner, script.string(), 2, folder);
        if (!replayed.ok) {
            std::fprintf(stderr, "torlune-bench: whole game in a window: %s\n", replayed.problem.c_str());
            // A failed replay ends the whole measurement here, medians included, whereas main's
            // own replay loop keeps the runs it already has.
            return 1;
        }
        const interval_summary s = summarise_intervals(replayed.intervals_ms);
        longest.push_back(s.longest);
        over.push_back(s.over_goal);
        std::printf(
            "window run %d of %d (load average before %s): %zu intervals, median %.1f ms, 99th percentile"
            " %.1f ms, longest %.1f ms, %d over 33 ms\n",
            run + 1, replay_runs, load.c_str(), s.count, s.median, s.p99, s.longest, s.over_goal);
        // Shows the line at once even when the output goes to a pipe or file; the next replay
        // takes minutes.
        std::fflush(stdout);
    }
    // Medians damp a single disturbed run: longest intervals of 20, 22 and 45 ms print 22.0 with a
    // worst of 45.0.
    if (!longest.empty())
        std::printf(
            "window, median of %zu runs: longest interval %.1f ms (worst %.1f), intervals over 33 ms %.0f"
            " (worst %.0f)\n",
            longest.size(), summarise(longest).median, summarise(longest).worst, summarise(over).median,
            summarise(over).worst);
    std::printf("load average after: %s\n", load_average().c_str());
    return 0;
}

// Seeking in the whole game's replay: the medians of `runs` rounds.
int measure_seeks_only(int runs)
{
    const std::filesystem::path file =
        std::filesystem::path(TORLUNE_SOURCE_DIR) / "tests/replays/whole_game.torlune-replay";
    seek_times seeks = measure_seeks(file.string(), runs);
    if (!seeks.ok) {
        std::fprintf(stderr, "torlune-bench: %s\n", seeks.problem.c_str());
        return 1;
    }
    auto say = [&](const char* what, const std::vector<double>& ms) {
        const figures f = summarise(ms);
        std::printf("seek %s: median %.0f ms, worst %.0f ms (%zu runs)\n", what, f.median, f.worst, f.count);
    };
    std::printf("whole game's replay, %lld frames (load average %s)\n", seeks.frames, load_average().c_str());
    say("from the start to the last frame", seeks.to_last_ms);
    say("from the last frame back to the middle", seeks.back_to_middle_ms);
    say("from the middle back to the start", seeks.to_start_ms);
    say("from the start to the middle", seeks.to_middle_ms);
    return 0;
}

int usage()
{
    std::fputs(
        "usage: torlune-bench [--runs N] [--script FILE] [--window-seconds N] [--replay-runs N] [--histogram "
        "FILE.png] [--whole-game-only] [--seek-only]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    int window_seconds = 60;
    int replay_runs = 1;
    bool whole_game_only = false, seek_only = false;
    std::string script;
    std::string histogram = (std::filesystem::path(TORLUNE_SOURCE_DIR) / "docs" / "frame-intervals.png").string();
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
            if (runs < 1) return usage();
        } else if (option == "--script" && i + 1 < argc) {
            script = std::filesystem::absolute(argv[++i]).string();
        } else if (option == "--window-seconds" && i + 1 < argc) {
            window_seconds = std::atoi(argv[++i]);
            if (window_seconds < 1) return usage();
        } else if (option == "--replay-runs" && i + 1 < argc) {
            replay_runs = std::atoi(argv[++i]);
            if (replay_runs < 0) return usage();
        } else if (option == "--whole-game-only") {
            whole_game_only = true;
        } else if (option == "--seek-only") {
            seek_only = true;
        } else if (option == "--histogram" && i + 1 < argc) {
            histogram = std::filesystem::absolute(argv[++i]).string();
        } else {
            return usage();
        }
    }
    const std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    std::filesystem::current_path(folder);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Without a display the game's window is drawn by SDL's offscreen driver.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string runner = (folder / "torlune-replay").string();
    const std::string windowed = (folder / "torlune").string();

    std::printf("TORLUNE benchmark, %d runs each, %u cores, load average %s\n", runs,
                std::thread::hardware_concurrency(), load_average().c_str());

    std::vector<double> first_frame, window_first_frame, peak_memory, first_frame_cpu, window_first_frame_cpu;
    std::vector<double> one_frame_cpu, title_frame_cpu, stage_one_memory;
    // A full run is the recorded whole game when the sources are at hand.
    std::string temporary;
    std::vector<std::string> full_run_seed;
    const std::filesystem::path whole_game = std::filesystem::path(TORLUNE_SOURCE_DIR) / "tests/replays/whole_game.txt";
    if (script.empty() && std::filesystem::exists(whole_game)) {
        script = whole_game.string();
        full_run_seed = {"--seed", "2"};
    }
    if (script.empty()) script = temporary = write_temporary(default_full_run_script());
    std::printf("full run: %s\n", script.c_str());
    if (whole_game_only) return measure_whole_game_only(runner, folder.string(), replay_runs);
    if (seek_only) return measure_seeks_only(runs);
    for (int run = 0; run < runs; ++run) {
        child_run start = run_child(runner, {"--frames", "1", "--dir", folder.string()}, false);
        if (!start.ok || start.first_frame_ms < 0) {
            std::fprintf(stderr, "torlune-bench: %s\n", start.problem.c_str());
            return 1;
        }
        first_frame.push_back(start.first_frame_ms);
        first_frame_cpu.push_back(start.first_frame_cpu_ms);
        one_frame_cpu.push_back(start.cpu_ms);
        if (std::filesystem::exists(windowed)) {
            child_run shown = run_child(windowed, {}, true);
            if (shown.ok) {
                window_first_frame.push_back(shown.first_frame_ms);
                window_first_frame_cpu.push_back(shown.first_frame_cpu_ms);
            } else std::fprintf(stderr, "torlune-bench: %s\n", shown.problem.c_str());
        }
        std::vector<std::string> full_arguments = full_run_seed;
        full_arguments.insert(full_arguments.end(), {"--input", script, "--dir", folder.string()});
        child_run full = run_child(runner, full_arguments, false);
        if (!full.ok) {
            std::fprintf(stderr, "torlune-bench: %s\n", full.problem.c_str());
            return 1;
        }
        peak_memory.push_back(full.peak_rss_mb);
    }
    if (!temporary.empty()) std::filesystem::remove(temporary);
    // Headless counterparts of the window's figures: a minute of title frames, and title to stage 1.
    const std::string to_stage_one = write_temporary(default_full_run_script());
    for (int run = 0; run < std::min(runs, 3); ++run) {
        child_run title =
            run_child(runner, {"--frames", std::to_string(title_frames), "--dir", folder.string()}, false);
        if (title.ok) title_frame_cpu.push_back((title.cpu_ms - summarise(one_frame_cpu).median) / (title_frames - 1));
        child_run stage = run_child(runner, {"--input", to_stage_one, "--dir", folder.string()}, false);
        if (stage.ok) stage_one_memory.push_back(stage.peak_rss_mb);
    }
    std::filesystem::remove(to_stage_one);
    std::printf("window: %d s on the title, then into stage 1...\n", window_seconds);
    std::fflush(stdout);
    window_run shown_window =
        std::filesystem::exists(windowed) ? measure_window(windowed, window_seconds) : window_run{};
    if (!shown_window.ok) std::fprintf(stderr, "torlune-bench: no window figures: %s\n", shown_window.problem.c_str());

    // The recorded whole game: its heaviest frame headless, its longest interval in a window.
    std::vector<double> whole_game_heaviest, whole_game_longest;
    int whole_game_over_goal = 0;
    if (std::filesystem::exists(whole_game)) {
        for (int run = 0; run < std::min(runs, 3); ++run) {
            whole_game_frames frames = measure_whole_game_headless(whole_game.string(), 2);
            if (!frames.ok) {
                std::fprintf(stderr, "torlune-bench: %s\n", frames.problem.c_str());
                break;
            }
            whole_game_heaviest.push_back(frames.heaviest_ms);
            std::printf(
                "whole game headless, run %d: heaviest frame %.1f ms of CPU (after it: scene %d, scene_frame %d)\n",
                run + 1, frames.heaviest_ms, frames.heaviest_scene, frames.heaviest_scene_frame);
            for (const auto& heavy : frames.longer_than_a_frame)
                std::printf("  over a frame's time: %.1f ms (after it: scene %d, scene_frame %d)\n", heavy.cpu_ms,
                            heavy.scene, heavy.scene_frame);
            for (const auto& heavy : frames.heaviest)
                std::printf(
                    "  heavy: %.2f ms, frame %lld (after it: scene %d, scene_frame %d); pixels decoded ahead"
                    " %lld, formed ahead %lld; while drawing %d decoded (largest %lld px), %lld px formed\n",
                    heavy.cpu_ms, heavy.frame, heavy.scene, heavy.scene_frame,
                    static_cast<long long>(heavy.pictures.ahead), static_cast<long long>(heavy.pictures.formed_ahead),
                    heavy.pictures.while_drawing, static_cast<long long>(heavy.pictures.largest_while_drawing),
                    static_cast<long long>(heavy.pictures.formed_while_drawing));
        }
        for (int run = 0; run < replay_runs && std::getenv("DISPLAY"); ++run) {
            std::printf("whole game in a window, run %d of %d (load average %s)...\n", run + 1, replay_runs,
                        load_average().c_str());
            std::fflush(stdout);
            replay_window_run replayed = measure_replay_window(runner, whole_game.string(), 2, folder.string());
            if (!replayed.ok) {
                std::fprintf(stderr, "torlune-bench: whole game in a window: %s\n", replayed.problem.c_str());
                break;
            }
            const interval_summary s = summarise_intervals(replayed.intervals_ms);
            whole_game_longest.push_back(s.longest);
            whole_game_over_goal = std::max(whole_game_over_goal, s.over_goal);
            std::printf("  %zu intervals: median %.1f ms, 99th percentile %.1f ms, longest %.1f ms, %d over 33 ms\n",
                        s.count, s.median, s.p99, s.longest, s.over_goal);
        }
    }

    frame_costs costs = measure_frame_costs(runs);
    std::printf("\n");
    print_figures("calm stage frame, CPU", costs.calm_cpu_ms, "ms", 0);
    print_figures("calm stage frame, wall clock", costs.calm_wall_ms, "ms", 0);
    print_figures("stage opening frame, CPU", costs.stage_opening_cpu_ms, "ms", 0);
    std::printf("heaviest frame: %d small spiders, %d shots, %d enemies on screen\n", costs.heavy_small_spiders,
                costs.heavy_bullets, costs.heavy_enemies_on_screen);
    print_figures("heaviest frame, CPU", costs.heavy_cpu_ms, "ms", heavy_goal_ms);
    print_figures("heaviest frame, wall clock", costs.heavy_wall_ms, "ms", 0);
    // The runner decodes all its music before the first frame, so that runs repeat exactly;
    // the goal is the game's.
    print_figures("start to first frame (runner)", first_frame, "ms", 0);
    print_figures("  main thread CPU until then", first_frame_cpu, "ms", 0);
    if (!window_first_frame.empty()) {
        print_figures("start to first frame (window)", window_first_frame, "ms", window_first_frame_goal_ms);
        print_figures("  main thread CPU until then", window_first_frame_cpu, "ms", 0);
    }
    print_figures("peak resident memory, full run", peak_memory, "MB", whole_game_memory_goal_mb);
    print_figures("heaviest frame, whole game headless (CPU)", whole_game_heaviest, "ms", 0);
    print_figures("longest frame interval, whole game in a window", whole_game_longest, "ms", longest_frame_goal_ms);

    goal_table table;
    const double window_first = summarise(window_first_frame).median;
    table.add("CPU per shown frame, 2x window (title)", summarise(title_frame_cpu).median,
              shown_window.cpu_per_frame_ms, "ms", "<= 1.5 ms",
              shown_window.ok && shown_window.cpu_per_frame_ms <= window_frame_cpu_goal_ms);
    table.add("peak memory, whole game", summarise(peak_memory).median, -1, "MB", "<= 48 MB",
              summarise(peak_memory).median <= whole_game_memory_goal_mb);
    table.add("peak memory, title to stage 1", summarise(stage_one_memory).median, shown_window.peak_rss_mb, "MB",
              "<= 96 MB", shown_window.ok && shown_window.peak_rss_mb <= window_memory_goal_mb);
    // Start-up on the main thread's CPU clock: wall-clock time on a loaded machine mostly measures the others.
    const double runner_cpu = summarise(first_frame_cpu).median, window_cpu = summarise(window_first_frame_cpu).median;
    table.add("start to first frame, runner (main-thread CPU)", runner_cpu, -1, "ms", "<= 100 ms",
              runner_cpu <= runner_first_frame_goal_ms);
    table.add("start to first frame, window (main-thread CPU)", runner_cpu,
              window_first_frame_cpu.empty() ? -1 : window_cpu, "ms", "<= 200 ms",
              !window_first_frame_cpu.empty() && window_cpu <= window_first_frame_goal_ms);
    table.add("start to first frame, wall clock", summarise(first_frame).median,
              window_first_frame.empty() ? -1 : window_first, "ms", "", true);
    const interval_summary paced = summarise_intervals(shown_window.intervals_ms);
    table.add_text("frame intervals, window: median", paced.text(paced.median), "", true);
    table.add_text("frame intervals, window: 1st / 99th percentile",
                   paced.text(paced.p1) + " / " + paced.text(paced.p99), "16.7 +/- 2 ms",
                   paced.count > 0 && std::abs(paced.p99 - frame_ms) <= pacing_band_ms &&
                       std::abs(paced.p1 - frame_ms) <= pacing_band_ms);
    table.add_text("frame intervals, window: longest",
                   paced.text(paced.longest) + " (" + std::to_string(paced.over_goal) + " over 33 ms)",
                   "none over 33 ms", paced.count > 0 && paced.longest <= longest_frame_goal_ms);
    if (!whole_game_longest.empty()) {
        char longest[64];
        std::snprintf(longest, sizeof longest, "%.1f ms (worst run: %d over 33 ms)",
                      summarise(whole_game_longest).median, whole_game_over_goal);
        table.add_text("longest frame interval, whole game in a window", longest, "none over 33 ms",
                       summarise(whole_game_longest).worst <= longest_frame_goal_ms);
    }
    table.add_text(
        "audio output buffer", std::to_string(shown_window.audio_buffer_frames) + " frames at 44.1 kHz", "<= 1024",
        shown_window.audio_buffer_frames > 0 && shown_window.audio_buffer_frames <= audio_buffer_goal_frames);
    std::printf("\nwindow shows its frames through %s\n",
                shown_window.present_path.empty() ? "(unknown)" : shown_window.present_path.c_str());
    table.print();
    if (!shown_window.intervals_ms.empty()) {
        if (write_interval_histogram(shown_window.intervals_ms, histogram))
            std::printf("frame-interval histogram: %s\n", histogram.c_str());
        else std::fprintf(stderr, "torlune-bench: cannot write %s\n", histogram.c_str());
    }
    std::printf("load average after: %s\n", load_average().c_str());
    return 0;
}
