// The recorded play-throughs, headless through the runner's session: every
// scene's first frame finds its pictures decoded ahead (nothing decoded while
// it draws), no frame stops to decode a screenful or to make one drawable, and
// every text drawn is in the game's text table (the shipped font holds nothing else).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/kit.h"
#include "program/game.h"
#include "program/scene_rows.h"
#include "replay/input_script.h"
#include "replay/replay_session.h"
#include "replay/runner_options.h"

namespace {

// Counted in pixels and held in 64 bits, to compare with the kit's pixel counts.
constexpr std::int64_t screenful = kit::screen_width * kit::screen_height;

// What the hook saw at one frame. As the scene is read after the frame, a frame that changes scene
// already carries the next scene's name.
struct frame_note {
    std::int64_t frame;
    int scene, scene_frame;  // after the frame
    kit::picture_decoding decoding;
};

std::string text_of(const std::filesystem::path& file)
{
    // A file that cannot be opened gives an empty string and no error here; the checks on what is
    // parsed from it have to notice.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The runner's options a replay was recorded with: its .expect file's "args" line.
runner_options recorded_options(const std::filesystem::path& expect)
{
    std::istringstream lines(text_of(expect));
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);) {
        // Only lines starting with "args " are used, and 5 is the length of that prefix. "args
        // --seed 7" gives the words --seed and 7. Words are split at white space, so a value
        // cannot contain any.
        if (line.rfind("args ", 0) != 0) continue;
        std::istringstream args(line.substr(5));
        for (std::string word; args >> word;) words.push_back(word);
    }
    runner_options_result parsed = parse_runner_arguments(words);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    // The script goes to the session directly, so the flag is set here whatever the args line
    // says.
    parsed.options.has_input = true;
    return parsed.options;
}

// Runs one recording from launch to exit in this process and returns a note for each frame the
// session reports. The session has to be installed before the game program starts, because
// run_game_program returns only when the game is over.
std::vector<frame_note> play_recorded(const std::string& name)
{
    const std::filesystem::path replays = std::filesystem::path(TORLUNE_SOURCE_DIR) / "tests" / "replays";
    script_parse_result script = parse_input_script(text_of(replays / (name + ".txt")));
    EXPECT_TRUE(script.ok()) << script.error;
    const runner_options options = recorded_options(replays / (name + ".expect"));
    // The session is given a stream for its dumps; this test has no use for them.
    std::FILE* no_dumps = std::fopen("/dev/null", "w");
    replay_session session(options, std::move(script.steps), nullptr, no_dumps);
    std::vector<frame_note> notes;
    session.watch_frames([&notes](std::int64_t frame) {
        const game* running = running_game();
        // The decoding counts belong to the current frame, so they must be copied now and cannot
        // be collected after the run.
        notes.push_back({frame, running->scene, running->scene_frame, kit::picture_decoding_this_frame()});
    });
    session.install();
    // The game opens its media by relative paths, so it must run from its own folder.
    std::filesystem::current_path(TORLUNE_GAME_DIR);
    program_options game_options;
    game_options.headless = true;
    game_options.seeded = true;
    // The recorded seed is needed for chance to fall as it did in the recording; otherwise the
    // same keys would lead to another game.
    game_options.seed = options.seed;
    game_options.start_stage = options.stage;
    EXPECT_EQ(run_game_program(game_options), 0);
    // The callback holds a reference to the local notes, so the hook is taken away before this
    // function returns.
    kit::set_frame_hook(nullptr);
    std::fclose(no_dumps);
    return notes;
}

class ReplayPicturesAhead : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayPicturesAhead, NoFrameStopsToDecodeAndEveryTextIsInTheTable)
{
    const std::vector<frame_note> notes = play_recorded(GetParam());
    ASSERT_GT(notes.size(), 100u);
    int scene_starts = 0, small_decodes = 0;
    std::int64_t formed_while_drawing = 0, formed_ahead = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // A frame is a scene's first when the state before it names that scene's frame 0.
        const bool first = i == 0 || notes[i - 1].scene_frame == 0;
        const int scene = i == 0 ? notes[0].scene : notes[i - 1].scene;
        const kit::picture_decoding& d = notes[i].decoding;
        scene_starts += first;
        small_decodes += d.while_drawing;
        formed_while_drawing += d.formed_while_drawing;
        formed_ahead += d.formed_ahead;
        if (first) {
            EXPECT_EQ(d.while_drawing, 0) << "frame " << notes[i].frame << ", the first of the " << scene_name(scene)
                                          << ", decoded while drawing";
        }
        EXPECT_LT(d.largest_while_drawing, screenful)
            << "frame " << notes[i].frame << " (" << scene_name(scene) << ") decoded a screenful while drawing";
        EXPECT_LT(d.formed_while_drawing, screenful)
            << "frame " << notes[i].frame << " (" << scene_name(scene) << ") made a screenful drawable while drawing";
    }
    EXPECT_GT(scene_starts, 1);
    std::printf(
        "%s: %zu frames, %d scene starts, %d small pictures decoded as they were drawn; "
        "%lld pixels made drawable ahead, %lld as they were drawn\n",
        GetParam(), notes.size(), scene_starts, small_decodes, static_cast<long long>(formed_ahead),
        static_cast<long long>(formed_while_drawing));
    for (const std::string& line : kit::log_lines())
        EXPECT_EQ(line.find("outside the game's text table"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplayPicturesAhead,
                         ::testing::Values("opening", "stage1_clear", "stage2_clear", "spider",
                                           "spider_without_unlimited_air", "whole_game"));

}  // namespace
