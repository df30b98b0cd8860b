#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "item/item.h"
#include "test_program_frames.h"

using namespace program_test;

namespace {

// True when some pixel in the rows around y is pure-ish blue.
bool blue_text_near(int y)
{
    for (int row = y - 12; row <= y + 12; ++row) {
        for (int x = 0; x < 640; ++x) {
            std::uint32_t p = kit::screen_pixel(x, row);
            // Strong blue with almost no green or red, so white or grey text does not count.
            if ((p & 0xff) > 100 && (p >> 8 & 0xff) < 40 && (p >> 16 & 0xff) < 40) return true;
        }
    }
    return false;
}

}  // namespace

TEST(ProgramSceneFlow, ConfirmOnTheTitlesFirstFrameLeadsToTheStoryNextFrame)
{
    game& g = game_in_scene(scene_title);
    page = 0;
    hold({.keys = {key_code_z}});
    run_frames(g);
    EXPECT_EQ(g.scene, scene_story);
    EXPECT_EQ(g.scene_frame, 0);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(current_track, 0);
    run_frames(g);
    EXPECT_EQ(g.scene, scene_story);
    EXPECT_EQ(g.scene_frame, 1);
    EXPECT_EQ(effects.front().frame, 2) << "the title's fade goes on over the story";
}

TEST(ProgramSceneFlow, TitleWaitsWithoutConfirm)
{
    game& g = game_in_scene(scene_title);
    run_frames(g, 3);
    EXPECT_EQ(g.scene, scene_title);
    EXPECT_EQ(g.scene_frame, 3);
    EXPECT_EQ(effects.size(), 1u) << "only the first frame pushes a fade";
}

TEST(ProgramSceneFlow, StoryIgnoresConfirmUpToFrame300)
{
    struct story_case {
        int press_frame;
        int page_after;
    };
    for (story_case c : {story_case{150, 0}, story_case{300, 0}, story_case{301, 1}}) {
        SCOPED_TRACE(c.press_frame);
        game& g = game_in_scene(scene_story, c.press_frame - 1);
        page = 0;
        run_frames(g);
        hold({.keys = {key_code_z}});
        run_frames(g);
        EXPECT_EQ(page, c.page_after);
        EXPECT_EQ(g.scene, scene_story);
    }
}

TEST(ProgramSceneFlow, LastControlPageLeadsToTheStageSelect)
{
    game& g = game_in_scene(scene_story, 900);
    page = 6;
    for (int press = 0; press < 2; ++press) {
        EXPECT_EQ(g.scene, scene_story);
        release_all();
        run_frames(g);
        hold({.keys = {key_code_z}});
        run_frames(g);
    }
    EXPECT_EQ(page, 8);
    EXPECT_EQ(g.scene, scene_stage_select);
    EXPECT_EQ(g.scene_frame, 0);
}

TEST(ProgramSceneFlow, EpilogueLastPageLeadsToTheEnding)
{
    game& g = game_in_scene(scene_epilogue);
    page = 3;
    hold({.keys = {key_code_z}});
    run_frames(g);
    EXPECT_EQ(page, 4);
    release_all();
    run_frames(g);
    hold({.keys = {key_code_z}});
    run_frames(g);
    EXPECT_EQ(g.scene, scene_ending);
    EXPECT_EQ(page, 0);
}

TEST(ProgramSceneFlow, EndingShowsTheCountFrom301AndSwitchesOn361)
{
    game& g = game_in_scene(scene_ending, 300);
    parts_collected = 12;
    run_frames(g);  // frame 300
    EXPECT_FALSE(blue_text_near(400));
    g.run_frame();  // frame 301
    EXPECT_TRUE(blue_text_near(400));
    ScreenFlip();

    g.scene_frame = 360;
    run_frames(g);
    EXPECT_EQ(g.scene, scene_ending);
    EXPECT_TRUE(effects.empty());
    g.run_frame();  // frame 361
    EXPECT_EQ(g.scene, scene_restart);
    EXPECT_EQ(g.scene_frame, 0);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(kit::screen_pixel(320, 400), 0u) << "the new fade is opaque at once";
    ScreenFlip();

    run_frames(g);  // the one-frame return
    EXPECT_EQ(g.scene, scene_title);
    EXPECT_EQ(g.scene_frame, 0);
    run_frames(g);  // the title's first frame pushes its own fade
    EXPECT_EQ(effects.size(), 2u);
    EXPECT_EQ(current_track, 0);
    EXPECT_EQ(parts_collected, 12);
}

namespace {

// The screen above the ending's count (which stands at y 400 from frame 301).
std::vector<std::uint32_t> screen_above_the_count()
{
    std::vector<std::uint32_t> pixels;
    // Stops at row 380, clear of the text around row 400, so that frames with and without the
    // count can be compared.
    for (int y = 0; y < 380; ++y)
        for (int x = 0; x < 640; ++x) pixels.push_back(kit::screen_pixel(x, y));
    return pixels;
}

}  // namespace

TEST(ProgramSceneFlow, FromItsThreeHundredthFrameTheEndingShowsAllFivePicturesStanding)
{
    test_game();
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(TORLUNE_GAME_DIR);
    load_screen_pictures();
    std::filesystem::current_path(here);
    ClearDrawScreen();
    DrawGraph(0, 0, ending_images[0], FALSE);
    for (int picture : ending_images) {
        ASSERT_GT(picture, 0);
        DrawGraph(0, 0, picture, TRUE);
    }
    const std::vector<std::uint32_t> standing = screen_above_the_count();
    ScreenFlip();
    for (int frame : {300, 330, 360}) {
        game& g = game_in_scene(scene_ending, frame);
        g.run_frame();
        EXPECT_TRUE(screen_above_the_count() == standing) << "frame " << frame;
        ScreenFlip();
    }
}

// Each second from the first brings the next picture, shrinking from 30 times
// its size until it stands at its own on the second's 29th frame.
TEST(ProgramSceneFlow, TheEndingsSecondPictureZoomsInFromFrame60AndStandsFromFrame89)
{
    test_game();
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(TORLUNE_GAME_DIR);
    load_screen_pictures();
    std::filesystem::current_path(here);
    ClearDrawScreen();
    ASSERT_GT(ending_images[1], 0);
    DrawGraph(0, 0, ending_images[0], FALSE);
    DrawGraph(0, 0, ending_images[1], TRUE);
    const std::vector<std::uint32_t> two_standing = screen_above_the_count();
    ScreenFlip();
    const struct {
        int frame;
        bool standing;
    } frames[] = {{59, false}, {60, false}, {61, false}, {88, false}, {89, true}, {90, true}};
    for (const auto& f : frames) {
        game& g = game_in_scene(scene_ending, f.frame);
        g.run_frame();
        EXPECT_EQ(screen_above_the_count() == two_standing, f.standing) << "frame " << f.frame;
        ScreenFlip();
    }
}

// A scene value outside the table, or a row left empty, never calls through
// the table: the fault is logged and the title comes next, from its first frame.
TEST(ProgramSceneFlow, ASceneOutsideTheTableIsLoggedAndTheTitleComesNext)
{
    for (int outside : {-1, static_cast<int>(scene_count), 1000, static_cast<int>(scene_story)}) {
        SCOPED_TRACE(outside);
        game& g = game_in_scene(static_cast<scene_number>(outside), 5);
        const game::scene_method story = g.scene_table[scene_story];
        if (outside == scene_story) g.scene_table[scene_story] = nullptr;
        run_frames(g);
        g.scene_table[scene_story] = story;
        EXPECT_EQ(g.scene, scene_title);
        EXPECT_EQ(g.scene_frame, 0);
        ASSERT_FALSE(kit::log_lines().empty());
        EXPECT_EQ(kit::log_lines().back(), "there is no scene " + std::to_string(outside) + ": the title comes next");
        run_frames(g);
        EXPECT_EQ(g.scene, scene_title);
        EXPECT_EQ(g.scene_frame, 1) << "the title runs again";
    }
}
