// Watching a recorded replay headless, as the window does: seeking lands on
// exactly the frame and the picture a straight run shows there, the controls
// act through the kit's viewer input, the speeds play their share of frames,
// and a run that parts from its recording says so from that frame on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "kit/kit.h"
#include "program/game.h"
#include "program/replay_loading.h"
#include "program/replay_watch.h"
#include "program/state_digest.h"
#include "program/watch_overlay.h"
#include "replay/replay_session.h"
#include "replay/runner_options.h"
#include "services/input.h"

namespace {

const std::filesystem::path replays = std::filesystem::path(TORLUNE_SOURCE_DIR) / "tests" / "replays";

replay recorded(const std::string& name)
{
    std::filesystem::current_path(TORLUNE_GAME_DIR);
    replay_load_result loaded = load_replay_file((replays / (name + ".torlune-replay")).string(), TORLUNE_VERSION);
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    return loaded.run;
}

// The whole back screen in one number.
std::uint64_t picture_fingerprint()
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < kit::screen_height; ++y)
        for (int x = 0; x < kit::screen_width; ++x) hash = (hash ^ kit::screen_pixel(x, y)) * 1099511628211ull;
    return hash;
}

struct frame_seen {
    state_digest digest;
    std::uint64_t picture = 0;
    bool operator==(const frame_seen&) const = default;
};

program_options headless_options(const replay& run)
{
    program_options options;
    options.headless = true;
    options.seeded = true;
    options.seed = run.header.seed;
    options.start_stage = run.header.start_stage;
    options.version = TORLUNE_VERSION;
    return options;
}

// A straight run through the runner's session, with what it showed at the frames asked.
std::map<std::int64_t, frame_seen> straight_run(const replay& run, const std::vector<std::int64_t>& frames)
{
    std::vector<script_step> steps;
    for (const input_run& r : run.runs) steps.push_back(script_step{static_cast<int>(r.frames), r.input});
    runner_options options;
    options.has_input = true;
    options.seed = run.header.seed;
    options.stage = run.header.start_stage;
    std::FILE* no_dumps = std::fopen("/dev/null", "w");
    replay_session session(options, std::move(steps), nullptr, no_dumps);
    std::map<std::int64_t, frame_seen> seen;
    session.watch_frames([&](std::int64_t frame) {
        if (std::find(frames.begin(), frames.end(), frame) != frames.end())
            seen[frame] = {digest_game_state(), picture_fingerprint()};
    });
    session.install();
    EXPECT_EQ(run_game_program(headless_options(run)), 0);
    kit::set_frame_hook(nullptr);
    std::fclose(no_dumps);
    return seen;
}

// The viewer's keys and pad for the next step.
void viewer_holds(std::initializer_list<int> keys, std::initializer_list<int> buttons = {}, int hat = -1)
{
    unsigned char down[256] = {};
    for (int key : keys) down[key] = 1;
    DINPUT_JOYSTATE pad;
    for (int button : buttons) pad.Buttons[button] = 0x80;
    pad.POV[0] = hat;
    kit::set_viewer_script(down, pad);
}

// Watches the run headless; `script` is called after each shown step with the
// step's number and returns false to end the watch.
void watch(const replay& run, const std::function<bool(replay_watch&, int step)>& script)
{
    program_options options = headless_options(run);
    options.watch = &run;
    int step = 0;
    options.after_watch_step = [&](replay_watch& w) {
        if (!script(w, step++)) kit::request_quit();
    };
    viewer_holds({});
    kit::set_viewer_pointer({});
    EXPECT_EQ(run_game_program(options), 0);
    viewer_holds({});
    kit::set_viewer_pointer({});
}

constexpr int key_space = 0x39, key_home = 0xC7, key_end = 0xCF, key_page_down = 0xD1;
constexpr int pad_south = 2, pad_north = 0;
constexpr int hat_value_up = 0, hat_value_right = 9000;  // hundredths of a degree

}  // namespace

TEST(ReplayWatching, SeekingShowsTheFrameAndPictureOfAStraightRun)
{
    const replay run = recorded("stage1_clear");
    const std::vector<std::int64_t> wanted = {0, 1, 1234, 3000, 3001, run.header.frames - 1};
    const std::map<std::int64_t, frame_seen> straight = straight_run(run, wanted);
    ASSERT_EQ(straight.size(), wanted.size());
    // Forward from the start, back, to the end, back to the start, forward again, a frame on.
    const std::vector<std::int64_t> seeks = {3000, 1234, run.header.frames - 1, 0, 3000, 3001, 1};
    std::vector<std::int64_t> shown;
    watch(run, [&](replay_watch& w, int step) {
        if (step > 0) {
            shown.push_back(w.shown_frame());
            EXPECT_EQ((frame_seen{digest_game_state(), picture_fingerprint()}), straight.at(w.shown_frame()))
                << "after seeking to frame " << w.shown_frame();
        }
        if (step == static_cast<int>(seeks.size())) return false;
        if (step == 0) w.apply(watch_command::play_pause);  // paused: only the seeks move it
        w.seek(seeks[static_cast<std::size_t>(step)]);
        return true;
    });
    EXPECT_EQ(shown, seeks);
}

TEST(ReplayWatching, TheControlsActThroughTheViewersInput)
{
    const replay run = recorded("opening");
    struct expected_step {
        std::initializer_list<int> keys;
        std::initializer_list<int> buttons;
        int hat;
        std::int64_t frame;  // shown after the step
        bool paused;
        int speed;
    };
    const std::int64_t last = run.header.frames - 1;
    const expected_step steps[] = {
        {{}, {}, -1, 1, false, 2},               // playing at x1: one frame a step
        {{key_space}, {}, -1, 1, true, 2},       // paused
        {{key_space}, {}, -1, 1, true, 2},       // held: no second press
        {{key_code_right}, {}, -1, 2, true, 2},  // a frame on
        {{}, {}, -1, 2, true, 2},                // let go
        {{}, {}, hat_value_right, 3, true, 2},   // the d-pad's too
        {{key_code_left}, {}, -1, 2, true, 2},   // a frame back
        {{key_code_up}, {}, -1, 2, true, 3},     // x2
        {{}, {}, -1, 2, true, 3},                // let go
        {{}, {}, hat_value_up, 2, true, 4},      // x4
        {{key_space}, {}, -1, 6, false, 4},      // playing: four frames a step
        {{key_code_down}, {}, -1, 8, false, 3},  // x2: two
        {{}, {pad_south}, -1, 8, true, 3},       // the pad's A pauses
        {{key_end}, {}, -1, last, true, 3},      // the last frame
        {{key_home}, {}, -1, 0, true, 3},        // the start
        {{key_page_down}, {}, -1, std::min<std::int64_t>(1800, last), true, 3},
        {{}, {pad_north}, -1, 0, true, 3},    // the pad's Y: the start
        {{key_code_z}, {}, -1, 2, false, 3},  // Z (a touch screen's SHOOT) plays: two frames at x2
    };
    int checked = 0;
    watch(run, [&](replay_watch& w, int step) {
        if (step > 0) {
            const expected_step& e = steps[step - 1];
            EXPECT_EQ(w.shown_frame(), e.frame) << "step " << step;
            EXPECT_EQ(w.paused(), e.paused) << "step " << step;
            EXPECT_EQ(w.speed(), e.speed) << "step " << step;
            ++checked;
        }
        if (step == static_cast<int>(std::size(steps))) return false;
        const expected_step& next = steps[step];
        viewer_holds(next.keys, next.buttons, next.hat);
        return true;
    });
    EXPECT_EQ(checked, static_cast<int>(std::size(steps)));
}

TEST(ReplayWatching, APressOnTheSeekBarAndADragAlongItSeek)
{
    const replay run = recorded("stage1_clear");
    constexpr int bar_y = kit::screen_height - 10;
    struct pointer_step {
        kit::viewer_pointer pointer;
        int x_shown;  // where on the bar the frame shown after the step lies
    };
    const pointer_step steps[] = {
        {{true, 320, bar_y}, 320},                            // pressed in the middle
        {{true, 320, bar_y}, 320},                            // held still
        {{true, 600, bar_y}, 600},                            // dragged on
        {{false, 600, bar_y}, 600},                           // let go
        {{true, 100, 200}, 600},                              // pressed over the picture, not the bar
        {{false, 100, 200}, 600},   {{true, 16, bar_y}, 16},  // the bar's left end
    };
    const std::int64_t last = run.header.frames - 1;
    int checked = 0;
    watch(run, [&](replay_watch& w, int step) {
        if (step == 0) {
            w.apply(watch_command::play_pause);
            EXPECT_EQ(frame_on_seek_bar(w, 320, bar_y), last * (320 - 16) / (640 - 32));
            EXPECT_EQ(frame_on_seek_bar(w, 16, bar_y), 0);
            EXPECT_EQ(frame_on_seek_bar(w, 639, bar_y), last);
            EXPECT_EQ(frame_on_seek_bar(w, 320, 200), -1);
        } else {
            EXPECT_EQ(w.shown_frame(), frame_on_seek_bar(w, steps[step - 1].x_shown, bar_y)) << "step " << step;
            ++checked;
        }
        if (step == static_cast<int>(std::size(steps))) return false;
        kit::set_viewer_pointer(steps[step].pointer);
        return true;
    });
    EXPECT_EQ(checked, static_cast<int>(std::size(steps)));
}

TEST(ReplayWatching, AHeldStepRepeatsAfterItsDelay)
{
    const replay run = recorded("opening");
    std::vector<std::int64_t> shown;
    watch(run, [&](replay_watch& w, int step) {
        if (step == 0) w.apply(watch_command::play_pause);
        if (step > 0) shown.push_back(w.shown_frame());
        viewer_holds({key_code_right});
        return step < watch_repeat_delay + 2 * watch_repeat_every;
    });
    // One frame on at the press, then one every few steps once the delay is over.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(watch_repeat_delay + 2 * watch_repeat_every));
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[watch_repeat_delay - 1], 1);
    EXPECT_EQ(shown.back(), 3);
}

TEST(ReplayWatching, EachSpeedPlaysItsShareOfFrames)
{
    const replay run = recorded("opening");
    // Eight steps at each speed from frame 0: x1/4 plays 2 frames, x8 64.
    for (int speed = 0; speed < watch_speed_count; ++speed) {
        std::int64_t shown = -1;
        watch(run, [&](replay_watch& w, int step) {
            if (step == 0) {
                while (w.speed() > speed) w.apply(watch_command::slower);
                while (w.speed() < speed) w.apply(watch_command::faster);
            }
            shown = w.shown_frame();
            return step < 8;
        });
        EXPECT_EQ(shown, 8 * watch_speed_quarters[speed] / 4) << watch_speed_names[speed];
    }
}

TEST(ReplayWatching, ARunThatPartsFromItsRecordingSaysSoFromThatFrame)
{
    replay run = recorded("opening");
    ASSERT_GE(run.digests.size(), 4u);
    run.digests[2].parts[static_cast<int>(state_part::world)] ^= 1;  // the recording after frame 179
    bool before_seen = false, after_seen = false;
    watch(run, [&](replay_watch& w, int step) {
        if (step == 0) {
            EXPECT_TRUE(w.check().differs());
            EXPECT_EQ(w.check().first_differing_frame(), 179);
            EXPECT_EQ(w.check().what_differs(), state_part_name(state_part::world));
            w.seek(178);
            return true;
        }
        const std::vector<std::string> lines = watch_overlay_lines(w);
        const bool says = !lines.empty() && lines[0].find("Differs from the recording after frame 179") == 0;
        if (w.shown_frame() == 178) before_seen = !says;
        if (w.shown_frame() == 179) after_seen = says;
        if (w.shown_frame() == 178) w.seek(179);
        return w.shown_frame() < 179;
    });
    EXPECT_TRUE(before_seen);
    EXPECT_TRUE(after_seen);
}
