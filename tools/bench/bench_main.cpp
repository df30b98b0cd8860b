// torlune-bench: prints, as median and worst of several runs, the CPU cost of
// a calm stage frame and of the heaviest frame, the time from process start
// to the first shown frame, and the peak resident memory of a full run.
//   usage: torlune-bench [--runs N] [--script FILE]
// The full run is the recorded whole game (tests/replays) unless a script is given.
// It runs from the game folder it was built into; the windowed game is timed
// in a real window when there is a display, else on SDL's offscreen driver.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "bench.h"
#include "figures.h"

namespace {

constexpr double heavy_goal_ms = 2.0;
constexpr double first_frame_goal_ms = 300.0;
constexpr double peak_memory_goal_mb = 150.0;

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
    for (int i = 0; i < 90; ++i) script += "1 Z\n15\n";
    for (int i = 0; i < 40; ++i) script += "20 RIGHT\n1 RIGHT Z\n10 RIGHT X\n20 LEFT\n1 LEFT Z\n";
    return script;
}

std::string write_temporary(const std::string& text)
{
    char pattern[] = "/tmp/torlune-bench-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) return "";
    close(fd);
    std::ofstream(pattern, std::ios::binary) << text;
    return pattern;
}

int usage()
{
    std::fputs("usage: torlune-bench [--runs N] [--script FILE]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
            if (runs < 1) return usage();
        } else if (option == "--script" && i + 1 < argc) {
            script = std::filesystem::absolute(argv[++i]).string();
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
    for (int run = 0; run < runs; ++run) {
        child_run start = run_child(runner, {"--frames", "1", "--dir", folder.string()}, false);
        if (!start.ok || start.first_frame_ms < 0) {
            std::fprintf(stderr, "torlune-bench: %s\n", start.problem.c_str());
            return 1;
        }
        first_frame.push_back(start.first_frame_ms);
        first_frame_cpu.push_back(start.first_frame_cpu_ms);
        if (std::filesystem::exists(windowed)) {
            child_run shown = run_child(windowed, {}, true);
            if (shown.ok) {
                window_first_frame.push_back(shown.first_frame_ms);
                window_first_frame_cpu.push_back(shown.first_frame_cpu_ms);
            }
            else std::fprintf(stderr, "torlune-bench: %s\n", shown.problem.c_str());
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

    frame_costs costs = measure_frame_costs(runs);
    std::printf("\n");
    print_figures("calm stage frame, CPU", costs.calm_cpu_ms, "ms", 0);
    print_figures("calm stage frame, wall clock", costs.calm_wall_ms, "ms", 0);
    print_figures("stage opening frame, CPU", costs.stage_opening_cpu_ms, "ms", 0);
    std::printf("heaviest frame: %d small spiders, %d shots, %d enemies on screen\n",
                costs.heavy_small_spiders, costs.heavy_bullets, costs.heavy_enemies_on_screen);
    print_figures("heaviest frame, CPU", costs.heavy_cpu_ms, "ms", heavy_goal_ms);
    print_figures("heaviest frame, wall clock", costs.heavy_wall_ms, "ms", 0);
    // The runner decodes all its music before the first frame, so that runs repeat exactly;
    // the goal is the game's.
    print_figures("start to first frame (runner)", first_frame, "ms", 0);
    print_figures("  main thread CPU until then", first_frame_cpu, "ms", 0);
    if (!window_first_frame.empty()) {
        print_figures("start to first frame (window)", window_first_frame, "ms", first_frame_goal_ms);
        print_figures("  main thread CPU until then", window_first_frame_cpu, "ms", 0);
    }
    print_figures("peak resident memory, full run", peak_memory, "MB", peak_memory_goal_mb);
    std::printf("load average after: %s\n", load_average().c_str());
    return 0;
}
