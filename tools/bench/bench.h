// The benchmark's two halves: frames timed inside this process, and the real
// runner started as a child for start-up time and peak memory.
#pragma once

#include "kit/kit.h"

#include <string>
#include <vector>

struct frame_costs {
    std::vector<double> calm_cpu_ms, calm_wall_ms;
    std::vector<double> heavy_cpu_ms, heavy_wall_ms;
    std::vector<double> stage_opening_cpu_ms;  // the slower of a stage's first two frames
    int heavy_enemies_on_screen = 0;           // at the first measured heavy frame
    int heavy_small_spiders = 0;
    int heavy_bullets = 0;
};

// Plays `runs` starts of the first stage and of the spider's lair headless
// in this process (the working folder must be the game folder).
frame_costs measure_frame_costs(int runs);

struct child_run {
    bool ok = false;
    double first_frame_ms = -1;     // process start to the first shown frame
    double first_frame_cpu_ms = 0;  // the main thread's CPU time until then
    double peak_rss_mb = 0;
    double cpu_ms = 0;  // the whole process, every thread
    std::string problem;
};

// Starts `program` with `arguments`; with `stop_at_first_frame` it is asked to
// quit (SIGTERM) as soon as it reports its first frame.
child_run run_child(const std::string& program, const std::vector<std::string>& arguments, bool stop_at_first_frame);

// The real game in a window for a minute on the title, then pressed on into
// the first stage: what a player's machine spends on it.
struct window_run {
    bool ok = false;
    std::string problem;
    std::string present_path;     // as the kit logged it
    int audio_buffer_frames = 0;  // 0 when no sound device opened
    double first_frame_ms = -1;
    double cpu_per_frame_ms = 0;       // the whole process over the title minute
    std::vector<double> intervals_ms;  // between paced frames over that minute
    double peak_rss_mb = 0;            // from start through the title into the first stage
};

// Needs an X display (DISPLAY) and xdotool for the presses.
window_run measure_window(const std::string& game, int seconds);

// The recorded whole game headless in this process: the main thread's CPU for
// each frame after the first (the frame and the pictures decoded after it).
struct whole_game_frames {
    bool ok = false;
    std::string problem;
    std::vector<double> frame_cpu_ms;
    double heaviest_ms = 0;
    int heaviest_scene = -1, heaviest_scene_frame = -1;  // the state after the heaviest frame, as dumps name it
    struct heavy_frame {
        double cpu_ms;
        int scene, scene_frame;
    };
    std::vector<heavy_frame> longer_than_a_frame;  // over 16.7 ms: the frames a window could hold up
    // The heaviest frames, heaviest first, with the picture work each carried.
    struct costly_frame {
        double cpu_ms;
        long long frame;
        int scene, scene_frame;
        kit::picture_decoding pictures;
    };
    std::vector<costly_frame> heaviest;
};
whole_game_frames measure_whole_game_headless(const std::string& script, unsigned int seed);

// The recorded whole game through torlune-replay --window (needs an X
// display): the intervals between its paced frames.
struct replay_window_run {
    bool ok = false;
    std::string problem;
    std::vector<double> intervals_ms;
};
replay_window_run measure_replay_window(const std::string& runner, const std::string& script, unsigned int seed,
                                        const std::string& folder);

// Seeking in a watched replay, headless: each step that lands on a frame, in
// rounds of from frame 0 to the last, back to the middle, back to 0, on to the middle.
struct seek_times {
    bool ok = false;
    std::string problem;
    long long frames = 0;
    std::vector<double> to_last_ms, back_to_middle_ms, to_start_ms, to_middle_ms;
};
seek_times measure_seeks(const std::string& replay_file, int runs);

// A histogram of frame intervals as a PNG picture; false when it cannot be written.
bool write_interval_histogram(const std::vector<double>& intervals_ms, const std::string& path);
