#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "enemy/enemy.h"
#include "item/item.h"
#include "player/player.h"
#include "test_program_frames.h"
#include "world/stage.h"
#include "world/world.h"

using namespace program_test;

namespace {

// A game folder with the two ordinary stage maps; stage 1 has no parts, so it
// is cleared on its first update.
struct stage_folder {
    // The folder member is built before the body runs, so the working folder exists by the time
    // the maps are written into it.
    explicit stage_folder(const std::string& name, int parts_in_stage1 = 0) : folder(name)
    {
        write_fixture(name + "/media/stage/stage1.csv", stage_map_text(parts_in_stage1));
        write_fixture(name + "/media/stage/stage2.csv", stage_map_text(3));
    }
    working_folder folder;
};

// Chooses a stage-select entry with a fresh press of Z.
void choose_entry(game& g, int entry)
{
    select_cursor = entry;
    // One frame with nothing held makes the Z that follows a new press, whatever earlier input was
    // still down.
    release_all();
    run_frames(g);
    hold({.keys = {key_code_z}});
    run_frames(g);
    release_all();
}

}  // namespace

TEST(ProgramStageResults, ChoosingAStageStartsPlayWithItsMusicAndAFade)
{
    stage_folder files("stage-start", 2);
    game& g = game_in_scene(scene_stage_select, 5);
    progress = 0;
    choose_entry(g, 1);
    ASSERT_NE(current_stage, nullptr);
    // Entries count from one and stage indexes from zero, so entry 1 gives index 0.
    EXPECT_EQ(current_stage->stage_index, 0);
    EXPECT_EQ(g.scene, scene_play);
    EXPECT_EQ(g.scene_frame, 0);
    EXPECT_EQ(current_track, 1);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects.front().frame, 1) << "run in the frame of the choice";
    // This test ends during play, so the global stage is dropped by hand.
    current_stage.reset();
}

TEST(ProgramStageResults, ClearingEntryOneAfterEntryTwoSetsProgressBackToOne)
{
    stage_folder files("stage-clear");
    game& g = game_in_scene(scene_stage_select, 5);
    // Progress starts above the entry to be cleared. That tells setting it to the entry's number
    // apart from keeping the higher value.
    progress = 2;
    choose_entry(g, 1);
    ASSERT_EQ(g.scene, scene_play);

    run_frames(g);  // the stage reports cleared on its first update
    ASSERT_EQ(g.scene, scene_stage_clear);
    EXPECT_EQ(current_track, 5);
    EXPECT_EQ(current_stage->frame_count, 0);

    run_frames(g, 120);
    EXPECT_EQ(g.scene, scene_stage_clear);
    EXPECT_EQ(current_stage->frame_count, 120);
    run_frames(g);  // the 121st overlay frame
    EXPECT_EQ(g.scene, scene_stage_select);
    EXPECT_EQ(g.scene_frame, 0);
    EXPECT_EQ(current_stage, nullptr);
    EXPECT_EQ(current_world, nullptr);
    EXPECT_EQ(current_track, 0);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(select_cursor, 1);
}

namespace {

// A tenth of a second of one steady level, mono 16-bit at 44100 Hz.
std::string write_steady_wav(const std::string& name)
{
    const std::uint32_t samples = 4410;
    std::string wav;
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>(value >> (8 * i) & 0xff));
    };
    wav += "RIFF";
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(44100, 4);
    put(44100 * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) put(8000, 2);
    return write_fixture(name, wav);
}

}  // namespace

TEST(ProgramStageResults, AfterAStageClearTheTitleMusicLoopsInTheStageSelect)
{
    stage_folder files("stage-clear-music");
    game& g = game_in_scene(scene_stage_select, 5);
    const int title_handle = LoadSoundMem(write_steady_wav("stage-clear-music/title.wav").c_str(), 3, -1);
    ASSERT_GT(title_handle, 0);
    music_tracks[track_title].handle = title_handle;
    choose_entry(g, 1);
    run_frames(g);  // cleared on its first update
    ASSERT_EQ(g.scene, scene_stage_clear);
    run_frames(g, 121);
    ASSERT_EQ(g.scene, scene_stage_select);
    ASSERT_EQ(current_track, track_title);
    // Ten times the tune's length later it still sounds: a play once would have ended.
    std::vector<std::int16_t> mix(2 * 44100);
    kit::mix_audio(mix.data(), 44100);
    const auto last_second_half = std::vector<std::int16_t>(mix.end() - 2000, mix.end());
    EXPECT_TRUE(std::any_of(last_second_half.begin(), last_second_half.end(), [](std::int16_t v) { return v != 0; }))
        << "the title's music stopped after one play";
    StopSoundMem(title_handle);
}

TEST(ProgramStageResults, FailedStageShowsGameOverAndKeepsProgress)
{
    stage_folder files("stage-fail");
    game& g = game_in_scene(scene_stage_select, 5);
    progress = 1;
    choose_entry(g, 2);
    ASSERT_EQ(g.scene, scene_play);
    player.air = 0;
    run_frames(g);
    ASSERT_EQ(g.scene, scene_game_over);
    EXPECT_EQ(current_track, 4);
    // 120 overlay frames, then the one that returns to the stage select.
    run_frames(g, 121);
    EXPECT_EQ(g.scene, scene_stage_select);
    EXPECT_EQ(current_stage, nullptr);
    EXPECT_EQ(current_track, 0);
    EXPECT_EQ(progress, 1);
}

TEST(ProgramStageResults, GameOverAfterALongStageStillLastsItsFullOverlay)
{
    stage_folder files("stage-fail-late");
    game& g = game_in_scene(scene_stage_select, 5);
    progress = 1;
    // Entry 2 has three parts on its map. Entry 1 would be cleared on its first update and never
    // reach a late failure.
    choose_entry(g, 2);
    ASSERT_EQ(g.scene, scene_play);
    // 200 frames are more than the overlay's 120, so a frame count carried over from play would
    // end the overlay at once.
    run_frames(g, 200);
    ASSERT_EQ(g.scene, scene_play);
    player.air = 0;
    run_frames(g);
    ASSERT_EQ(g.scene, scene_game_over);
    run_frames(g, 120);
    EXPECT_EQ(g.scene, scene_game_over) << "the overlay ended before its 120 frames";
    run_frames(g);
    EXPECT_EQ(g.scene, scene_stage_select);
}

TEST(ProgramStageResults, OverlayOpacityRisesTwoPerFrame)
{
    stage_folder files("stage-overlay");
    int saved = stage_clear_image;
    // With a white picture over a black screen, the low byte of a covered pixel reads as the
    // overlay's opacity.
    stage_clear_image = LoadGraph(write_solid_bmp("overlay/white.bmp", 16, 16, 0xffffff).c_str(), FALSE);
    ASSERT_GT(stage_clear_image, 0);
    game& g = game_in_scene(scene_stage_select, 5);
    progress = 0;
    choose_entry(g, 1);
    run_frames(g);
    ASSERT_EQ(g.scene, scene_stage_clear);
    // The fade from the stage start is removed so that it cannot change the measured pixel.
    effects.clear();

    struct overlay_case {
        int frame_count;
        int level;
    };
    // The expected level is twice the frame count: 60 gives 120 and 120 gives 240.
    for (overlay_case c : {overlay_case{0, 0}, overlay_case{1, 2}, overlay_case{60, 120}, overlay_case{120, 240}}) {
        SCOPED_TRACE(c.frame_count);
        // Setting the count skips the frames between cases. The case of 120 must stay last,
        // because its frame ends the overlay and current_stage is gone after it.
        current_stage->frame_count = c.frame_count;
        g.run_frame();
        EXPECT_NEAR(static_cast<int>(kit::screen_pixel(8, 8) & 0xff), c.level, 1);
        ScreenFlip();
    }
    EXPECT_EQ(g.scene, scene_stage_select) << "the 121st frame ends the overlay";
    stage_clear_image = saved;
}

TEST(ProgramStageResults, BeatingTheSpiderLeadsToTheEpilogueWithItsMusic)
{
    stage_folder files("stage-lair");
    // No parts on this map, so only the undefeated spider can keep the stage from being cleared.
    write_fixture("stage-lair/media/stage/stage3.csv", stage_map_text(0));
    game& g = game_in_scene(scene_stage_select, 5);
    progress = 2;
    // A leftover page number, so that the later check for 0 proves the epilogue starts from its
    // first page.
    page = 8;
    choose_entry(g, 3);
    ASSERT_EQ(g.scene, scene_play);
    ASSERT_NE(dynamic_cast<bossStage*>(current_stage.get()), nullptr);
    EXPECT_EQ(current_track, 2);
    EXPECT_FALSE(boss_defeated) << "the new spider clears the flag";

    run_frames(g);
    EXPECT_EQ(g.scene, scene_play) << "no parts left, but the spider has not fallen";
    // Stands in for a won fight, which would take many frames to play.
    boss_defeated = true;
    current_world->parts_left = 0;
    run_frames(g);
    ASSERT_EQ(g.scene, scene_stage_clear);
    EXPECT_EQ(current_track, 5);

    run_frames(g, 120);
    EXPECT_EQ(g.scene, scene_stage_clear);
    run_frames(g);
    EXPECT_EQ(g.scene, scene_epilogue);
    EXPECT_EQ(g.scene_frame, 0);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(current_track, 3);
    EXPECT_EQ(current_stage, nullptr);
    EXPECT_EQ(progress, 2) << "the boss stage never changes the progress";
    boss_defeated = false;
}
