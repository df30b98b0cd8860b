/*
 * Checks the stage-select scene: moving the cursor, confirming entries that start nothing, and
 * drawing the parts count. stage_select_at enters the scene with a given progress and cursor, then
 * a test holds input, runs frames and reads the globals or the screen. The entries offered run
 * from 0 to progress + 1, so progress 0 offers two and progress 2 offers four.
 */
#include <gtest/gtest.h>

#include "item/item.h"
#include "test_program_frames.h"
#include "world/world.h"

using namespace program_test;

namespace {

game& stage_select_at(int progress_row, int cursor)
{
    // The scene is entered first, so nothing it sets on entry can replace the progress and cursor
    // given here.
    game& g = game_in_scene(scene_stage_select, 5);
    progress = progress_row;
    select_cursor = cursor;
    return g;
}

}  // namespace

TEST(ProgramStageSelect, CursorWrapsWithinTheOfferedEntries)
{
    struct wrap_case {
        int progress, from;
        held_input input;
        int to;
    };
    // Up adds one and down takes one away, wrapping at both ends. With progress 2, up from 3 gives
    // 0 and down from 0 gives 3. Hat 0 acts as up, 18000 as down, and left does nothing.
    const wrap_case cases[] = {
        {0, 1, {.keys = {key_code_up}}, 0},
        {0, 0, {.keys = {key_code_down}}, 1},
        {0, 0, {.keys = {key_code_up}}, 1},
        {0, 1, {.keys = {key_code_down}}, 0},
        {2, 3, {.keys = {key_code_up}}, 0},
        {2, 0, {.keys = {key_code_down}}, 3},
        {2, 1, {.keys = {key_code_up}}, 2},
        {1, 2, {.keys = {key_code_up}}, 0},
        {2, 2, {.hat = 0}, 3},
        {2, 0, {.hat = 18000}, 3},
        {2, 1, {.keys = {key_code_up, key_code_down}}, 0},  // down is tested first
        {2, 1, {.keys = {key_code_left}}, 1},
    };
    for (const wrap_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " from " << c.from << " to " << c.to);
        game& g = stage_select_at(c.progress, c.from);
        hold(c.input);
        run_frames(g);
        EXPECT_EQ(select_cursor, c.to);
        EXPECT_EQ(g.scene, scene_stage_select);
    }
}

TEST(ProgramStageSelect, HeldKeyMovesOnce)
{
    game& g = stage_select_at(2, 0);
    hold({.keys = {key_code_up}});
    run_frames(g, 4);
    EXPECT_EQ(select_cursor, 1);
    // The release needs a frame of its own to be noticed. Without it the two presses would read as
    // one long hold.
    release_all();
    run_frames(g);
    hold({.keys = {key_code_up}});
    run_frames(g);
    EXPECT_EQ(select_cursor, 2);
}

TEST(ProgramStageSelect, ConfirmOnTheCountEntryDoesNothing)
{
    game& g = stage_select_at(1, 0);
    hold({.keys = {key_code_z}});
    run_frames(g);
    EXPECT_EQ(g.scene, scene_stage_select);
    EXPECT_EQ(current_stage, nullptr);
    EXPECT_TRUE(effects.empty());
}

TEST(ProgramStageSelect, StageThatCannotStartKeepsTheGameHere)
{
    working_folder folder("no-stages");
    // Progress 2 offers all the entries up to the boss, so the loop below can try every stage.
    game& g = stage_select_at(2, 3);
    // A marker value: a start that reset the count before finding the file missing would be
    // caught.
    parts_collected = 7;
    current_track = 0;
    for (int entry = first_stage_entry; entry <= boss_entry; ++entry) {
        SCOPED_TRACE(entry);
        select_cursor = entry;
        release_all();
        run_frames(g);
        hold({.keys = {key_code_z}});
        int frame_before = g.scene_frame;
        run_frames(g);
        EXPECT_EQ(g.scene, scene_stage_select);
        // The frame count goes on by one, which shows that the scene was not entered afresh.
        EXPECT_EQ(g.scene_frame, frame_before + 1);
        EXPECT_EQ(current_stage, nullptr);
        EXPECT_EQ(current_track, 0);
        EXPECT_TRUE(effects.empty());
        EXPECT_EQ(progress, 2);
        EXPECT_EQ(select_cursor, entry);
        EXPECT_EQ(parts_collected, 7);
        // The reason stays on screen, naming the file.
        const std::vector<std::string>& said = kit::debug_lines();
        ASSERT_FALSE(said.empty());
        const std::string file = "media/stage/stage" + std::to_string(entry) + ".csv";
        // Only the last line is read, since lines from earlier entries may still be there.
        EXPECT_NE(said.back().find(file + ": cannot be opened"), std::string::npos) << said.back();
    }
}

TEST(ProgramStageSelect, ShowsThePartsCountOnEntryZeroOnly)
{
    game& g = stage_select_at(0, 0);
    parts_collected = 3;
    g.run_frame();
    // Any lit pixel in the rectangle counts as the number being drawn; its shape is not checked.
    bool lit = false;
    for (int x = 265; x < 400 && !lit; ++x) {
        for (int y = 241; y < 260 && !lit; ++y) lit = kit::screen_pixel(x, y) != 0;
    }
    EXPECT_TRUE(lit);
    ScreenFlip();
    hold({.keys = {key_code_up}});
    g.run_frame();
    ASSERT_EQ(select_cursor, 1);
    // The cursor moved in this same frame, so the count must vanish at once and leave the whole
    // rectangle black.
    for (int x = 265; x < 400; ++x) {
        for (int y = 241; y < 260; ++y) ASSERT_EQ(kit::screen_pixel(x, y), 0u);
    }
    ScreenFlip();
}
