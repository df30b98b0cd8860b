// torlune-autopilot: plays the game headless by itself and writes what it
// pressed as an input script for torlune-replay, together with the frames
// worth checking when the script is replayed and what they must show.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot/scene_driver.h"
#include "enemy/enemy.h"
#include "item/item.h"
#include "kit/kit.h"
#include "player/player.h"
#include "program/game.h"
#include "program/scenes.h"
#include "replay/input_recorder.h"
#include "replay/replay_session.h"
#include "replay/state_dump.h"
#include "services/media.h"
#include "world/stage.h"
#include "world/world.h"

namespace {

// Without options the play starts at the title with seed 1 and an empty plan, and stops after
// 60000 frames at the latest; only the script and expect files must be named. `plan_text` keeps
// the plan as it was typed, so the file headers can repeat it.
struct autopilot_options {
    unsigned int seed = 1;
    int stage = 0;
    std::vector<planned_stage> plan;
    std::string plan_text;
    std::string script_file, expect_file, dump_file, about;
    long long max_frames = 60000;
    int check_every = 1000;  // frames of play between two checked frames
};

const char* usage =
    "usage: torlune-autopilot --script FILE --expect FILE [--seed N] [--stage K]\n"
    "                         [--plan 1,2m,3m] [--about TEXT] [--max-frames N]\n"
    "                         [--check-every N] [--dumps FILE]\n"
    "Plays from the title (or from stage-select entry K) through the planned\n"
    "entries (m: unlimited air), writes the input script and the checked frames.\n";

// Walks the arguments in pairs, a name and then its value. An unknown name, a name without a
// value, a malformed plan or an out-of-range stage returns false, and main then prints the usage.
bool read_options(int argc, char** argv, autopilot_options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (name == "--seed") options.seed = static_cast<unsigned int>(std::stoul(value));
        else if (name == "--stage") options.stage = std::stoi(value);
        else if (name == "--max-frames") options.max_frames = std::stoll(value);
        else if (name == "--check-every") options.check_every = std::stoi(value);
        else if (name == "--script") options.script_file = value;
        else if (name == "--expect") options.expect_file = value;
        else if (name == "--dumps") options.dump_file = value;
        else if (name == "--about") options.about = value;
        else if (name == "--plan") {
            auto plan = read_plan(value);
            if (!plan) return false;
            options.plan = *plan;
            options.plan_text = value;
        } else {
            return false;
        }
    }
    // Stage 0 stands for a start at the title and the entries count from 1, so `stage_count`
    // itself is still in range.
    return !options.script_file.empty() && !options.expect_file.empty() && options.stage >= 0 &&
           options.stage <= stage_count;
}

// Goes into the script's header and the "args" line of the expect file. It has to name the same
// seed and stage that main gives the game, or a replay would start from another state.
std::string runner_arguments(const autopilot_options& options)
{
    std::string text = "--seed " + std::to_string(options.seed);
    if (options.stage > 0) text += " --stage " + std::to_string(options.stage);
    return text;
}

// How this play-through was played, without the file names.
std::string play_arguments(const autopilot_options& options)
{
    std::string text = "torlune-autopilot " + runner_arguments(options);
    if (!options.plan_text.empty()) text += " --plan " + options.plan_text;
    return text;
}

const char* truth(bool value) { return value ? "true" : "false"; }

// The states that matter at a checked frame, as JSON paths of the dump.
std::string checked_values(long long frame)
{
    // Reads the live globals, so the line shows the state at the moment of the call; after_frame
    // calls it once the frame has run.
    const game* g = running_game();
    std::ostringstream line;
    line << "at " << frame << " scene=" << g->scene << " scene_frame=" << g->scene_frame << " page=" << page
         << " select_cursor=" << select_cursor << " progress=" << progress << " parts_collected=" << parts_collected
         << " current_track=" << current_track;
    // World, player and stage values are written only while a world or a stage exists, so a line
    // from a menu can be shorter than one from play.
    if (current_world)
        line << " world.stage_index=" << current_world->stage_index << " world.parts_left=" << current_world->parts_left
             << " player.air=" << player.air << " player.infinite_air=" << truth(player.infinite_air);
    if (current_stage) line << " stage.frame_count=" << current_stage->frame_count;
    // No hash is computed here; the field gets a plain dash.
    line << " boss_defeated=" << truth(boss_defeated) << " sha256=-";
    return line.str();
}

// Sits between the game's frame hook and the scene driver: after each frame it records the input,
// asks for the next one and notes the frames to check. It keeps references to the options and the
// expect stream, so both must outlive it.
class autopilot_run {
public:
    autopilot_run(const autopilot_options& options, std::ostream& script, std::ostream& expect, std::FILE* dumps)
        : options_(options), driver_(options.plan), recorder_(script), expect_(expect), dumps_(dumps)
    {
    }

    // The hook runs only after a frame, so the input for the very first one has to be sent before
    // the game starts. A start at stage select already asks the driver, which begins its tap
    // count; nothing is pressed yet, as one frame is less than the spacing of 8.
    void first_frame()
    {
        script_input input;
        if (options_.stage > 0) input = driver_.next_frame(scene_stage_select, 0);
        send_to_kit(input);
    }

    void after_frame()
    {
        // Recorded before the next input is sent below, so the script gets the input of the frame
        // that has just run.
        recorder_.add_frame(input_sampled_this_frame());
        const game* g = running_game();
        bool changed = g->scene != last_scene_;
        // 301 is one past the driver's last silent story frame, the first at which it may tap to
        // turn the page.
        bool story_silence_over = g->scene == scene_story && g->scene_frame == 301 && page == 0;
        if (g->scene == scene_play) ++play_frames_;
        // `play_frames_` runs on across stages and is raised first, so with the default of 1000
        // the 1000th and 2000th frames of play are checked, but never a zeroth.
        bool periodic = g->scene == scene_play && play_frames_ % options_.check_every == 0;
        last_scene_ = g->scene;

        script_input next = driver_.next_frame(g->scene, g->scene_frame);
        // Must follow the driver's call, which is what sets `finished`. `frame_` counts from 0, so
        // a limit of 60000 is met at frame 59999, after exactly 60000 frames.
        bool over = driver_.finished() || frame_ + 1 >= options_.max_frames;
        // The last frame is always checked too, so the expect file also covers how the run ended.
        if (frame_ == 0 || changed || story_silence_over || periodic || over) check();
        if (dumps_) std::fprintf(dumps_, "%s\n", state_dump_line(frame_, kit::sounds_played_this_frame()).c_str());
        ++frame_;
        if (over) {
            kit::request_quit();
            return;
        }
        send_to_kit(next);
    }

    // The driver also reports finished when a stage is lost, so success needs an empty failure
    // text as well.
    bool finished() const { return driver_.finished() && driver_.failure().empty(); }
    const std::string& failure() const { return driver_.failure(); }
    long long frames() const { return frame_; }
    void finish() { recorder_.finish(); }

private:
    void check() { expect_ << checked_values(frame_) << '\n'; }

    const autopilot_options& options_;
    scene_driver driver_;
    input_recorder recorder_;
    std::ostream& expect_;
    std::FILE* dumps_;
    long long frame_ = 0;
    long long play_frames_ = 0;
    int last_scene_ = -1;
};

}  // namespace

int main(int argc, char** argv)
{
    autopilot_options options;
    if (!read_options(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Binary mode keeps line ends as a bare newline on every platform, so a re-recorded file
    // differs only where the play does.
    std::ofstream script(options.script_file, std::ios::binary | std::ios::trunc);
    std::ofstream expect(options.expect_file, std::ios::binary | std::ios::trunc);
    if (!script || !expect) {
        std::fprintf(stderr, "torlune-autopilot: cannot write %s or %s\n", options.script_file.c_str(),
                     options.expect_file.c_str());
        return 2;
    }
    // Stays null when no dump file is named, and after_frame then skips the dump line.
    std::FILE* dumps = options.dump_file.empty() ? nullptr : std::fopen(options.dump_file.c_str(), "w");

    const std::string rerecord =
        "# After an intended change of behaviour, re-record every replay in the same commit\n"
        "# and say why: cmake --build <build dir> --target rerecord_replays\n";
    // The headers go out before the run starts, because the recorder and the checks append to
    // these same streams.
    script << "# " << options.about << "\n# Played by tools/autopilot (" << play_arguments(options)
           << "),\n# which wrote what it pressed. Replay: torlune-replay " << runner_arguments(options)
           << " --input FILE\n"
           << rerecord;
    expect << "# What the replay must show at its checked frames (sha256: the whole state dump),\n"
           << "# written by " << play_arguments(options) << " and the runner.\n"
           << rerecord << "args " << runner_arguments(options) << '\n';

    autopilot_run run(options, script, expect, dumps);
    // The hook holds `run` by reference, so it is cleared after the game returns and before `run`
    // is finished.
    kit::set_frame_hook([&run] { run.after_frame(); });
    run.first_frame();
    program_options game;
    game.headless = true;
    game.seeded = true;
    game.seed = options.seed;
    game.start_stage = options.stage;
    int status = run_game_program(game);
    kit::set_frame_hook(nullptr);
    run.finish();
    if (dumps) std::fclose(dumps);

    // The game's own error status comes first; 1 means the plan was not completed, through a lost
    // stage or the frame limit, and 2 is kept here for bad arguments or files. The script and
    // expect files are written in each of the first two cases.
    if (status != 0) return status;
    if (!run.finished()) {
        std::fprintf(stderr, "torlune-autopilot: not done after %lld frames%s%s\n", run.frames(),
                     run.failure().empty() ? "" : ": ", run.failure().c_str());
        return 1;
    }
    std::printf("%lld frames\n", run.frames());
    return 0;
}
