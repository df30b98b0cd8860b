// The game recording a run as a player's replay (torlune --record): played
// headless from the spider's recorded input, the file is written once the
// ending returns to the title and holds the run to there, which then verifies.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "kit/kit.h"
#include "program/game.h"
#include "program/replay_check.h"
#include "program/replay_loading.h"
#include "program/replay_outline.h"
#include "program/scenes.h"
#include "replay/replay_session.h"
#include "replay/runner_options.h"

namespace {

const std::filesystem::path replays = std::filesystem::path(TORLUNE_SOURCE_DIR) / "tests" / "replays";

replay load(const std::filesystem::path& file)
{
    std::filesystem::current_path(TORLUNE_GAME_DIR);
    replay_load_result loaded = load_replay_file(file.string(), TORLUNE_VERSION);
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    return loaded.run;
}

// Plays the run's input headless; `record_file` non-empty records it as the game does.
// The watcher sees each frame after it was played.
void play(const replay& run, const std::string& record_file, const std::function<void(std::int64_t)>& watcher)
{
    std::vector<script_step> steps;
    for (const input_run& r : run.runs) steps.push_back(script_step{static_cast<int>(r.frames), r.input});
    runner_options options;
    options.has_input = true;
    std::FILE* no_dumps = std::fopen("/dev/null", "w");
    replay_session session(options, std::move(steps), nullptr, no_dumps);
    session.watch_frames(watcher);
    session.install();
    program_options game;
    game.headless = true;
    game.seeded = true;
    game.seed = run.header.seed;
    game.start_stage = run.header.start_stage;
    game.version = TORLUNE_VERSION;
    game.record_file = record_file;
    EXPECT_EQ(run_game_program(game), 0);
    kit::set_frame_hook(nullptr);
    std::fclose(no_dumps);
}

}  // namespace

TEST(ReplayRecording, TheEndingsReturnToTheTitleWritesTheWholeRunWhichVerifies)
{
    const replay spider = load(replays / "spider.torlune-replay");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "torlune-test-recorded.torlune-replay";
    std::filesystem::remove(file);
    std::int64_t title_again = -1;
    int last_scene = -1;
    play(spider, file.string(), [&](std::int64_t frame) {
        const int scene = running_game()->scene;
        if (last_scene == scene_restart && scene == scene_title && title_again < 0) title_again = frame;
        last_scene = scene;
    });
    ASSERT_GE(title_again, 0) << "the spider's run never came back to the title";
    const replay recorded = load(file);
    EXPECT_EQ(recorded.header.frames, title_again + 1);
    EXPECT_EQ(recorded.header.seed, spider.header.seed);
    EXPECT_EQ(recorded.header.start_stage, 3);

    replay_check check(recorded);
    replay_outline outline;
    play(recorded, "", [&](std::int64_t frame) {
        check.after_frame(frame);
        outline.after_frame(frame);
    });
    EXPECT_TRUE(check.all_matched(recorded.header.frames)) << check.report("the recording", outline.frames());
    EXPECT_EQ(outline.marks().back().scene, scene_title);
    std::filesystem::remove(file);
}

TEST(ReplayRecording, NothingIsWrittenUnlessAsked)
{
    const replay opening = load(replays / "opening.torlune-replay");
    const std::filesystem::path folder = TORLUNE_GAME_DIR;
    const auto before = std::distance(std::filesystem::directory_iterator(folder), {});
    play(opening, "", [](std::int64_t) {});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), before);
}
