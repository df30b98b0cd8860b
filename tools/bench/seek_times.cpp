// Seeking in a watched replay: the wall time of the step that lands on a frame,
// headless in this process (a window's seek runs the same frames unshown and
// draws the one it lands on).
#include <chrono>

#include "bench.h"
#include "program/game.h"
#include "program/replay_loading.h"
#include "program/replay_watch.h"

seek_times measure_seeks(const std::string& replay_file, int runs)
{
    seek_times result;
    replay_load_result loaded = load_replay_file(replay_file, TORLUNE_VERSION);
    if (!loaded.ok()) {
        result.problem = loaded.error;
        return result;
    }
    const replay& run = loaded.run;
    result.frames = run.header.frames;
    program_options options;
    options.headless = true;
    options.seeded = true;
    options.seed = run.header.seed;
    options.start_stage = run.header.start_stage;
    options.version = TORLUNE_VERSION;
    options.watch = &run;
    // Each round: from frame 0 to the last, back to the middle, back to 0, on to the middle.
    const std::int64_t last = run.header.frames - 1, middle = run.header.frames / 2;
    const std::int64_t targets[] = {last, middle, 0, middle};
    std::vector<double>* lists[] = {&result.to_last_ms, &result.back_to_middle_ms, &result.to_start_ms,
                                    &result.to_middle_ms};
    int step = 0;
    std::chrono::steady_clock::time_point began;
    options.after_watch_step = [&](replay_watch& watch) {
        const int index = step - 1;
        if (index >= 0) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            lists[index % 4]->push_back(ms);
        }
        if (step == 0) watch.apply(watch_command::play_pause);
        if (index + 1 >= 4 * runs) {
            kit::request_quit();
            return;
        }
        watch.seek(targets[(index + 1) % 4]);
        ++step;
        began = std::chrono::steady_clock::now();
    };
    result.ok = run_game_program(options) == 0;
    if (!result.ok) result.problem = "the game did not start headless";
    return result;
}
