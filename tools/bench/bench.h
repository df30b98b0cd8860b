// The benchmark's two halves: frames timed inside this process, and the real
// runner started as a child for start-up time and peak memory.
#pragma once

#include <string>
#include <vector>

struct frame_costs {
    std::vector<double> calm_cpu_ms, calm_wall_ms;
    std::vector<double> heavy_cpu_ms, heavy_wall_ms;
    std::vector<double> stage_opening_cpu_ms;  // the slower of a stage's first two frames
    int heavy_enemies_on_screen = 0;  // at the first measured heavy frame
    int heavy_small_spiders = 0;
    int heavy_bullets = 0;
};

// Plays `runs` starts of the first stage and of the spider's lair headless
// in this process (the working folder must be the game folder).
frame_costs measure_frame_costs(int runs);

struct child_run {
    bool ok = false;
    double first_frame_ms = -1;  // process start to the first shown frame
    double first_frame_cpu_ms = 0;  // the main thread's CPU time until then
    double peak_rss_mb = 0;
    std::string problem;
};

// Starts `program` with `arguments`; with `stop_at_first_frame` it is asked to
// quit (SIGTERM) as soon as it reports its first frame.
child_run run_child(const std::string& program, const std::vector<std::string>& arguments,
                    bool stop_at_first_frame);
