#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_program_frames.h"

using namespace program_test;

namespace {

// The index of the first log line from `from` on that names `file`, or -1.
int logged_at(const std::string& file, int from)
{
    const std::vector<std::string>& log = kit::log_lines();
    for (int i = from; i < static_cast<int>(log.size()); ++i) {
        if (log[i].find(file) != std::string::npos) return i;
    }
    return -1;
}

}  // namespace

TEST(ServicesMedia, LoadsEveryPictureAndTrackInItsOrder)
{
    ensure_headless_kit();
    working_folder folder("media-order");
    int at = static_cast<int>(kit::log_lines().size());
    load_media();
    const char* order[] = {
        "media/back/title.png",
        "media/back/title_font.png",
        "media/back/stage1-1.png",
        "media/back/stage1-2.png",
        "media/back/stage2-1.png",
        "media/back/stage3-4.png",
        "media/op/story1.png",
        "media/op/story31.png",
        "media/back/clear.png",
        "media/back/clear_font1.png",
        "media/back/clear_font4.png",
        "media/op/control0.png",
        "media/op/control3.png",
        "media/pro/pro0.png",
        "media/pro/pro3.png",
        "media/epi/epi0.png",
        "media/epi/epi4.png",
        "media/bgm/title.mp3",
        "media/bgm/clear.mp3",
        "media/se/get_air.wav",
        "media/se/enemy_destroy.wav",
        "media/map/mapchip.png",
        "media/map/back1.png",
        "media/map/back3.png",
        "media/player/player0.png",
        "media/player/gauge.png",
        "media/item/air.png",
        "media/item/arrow.png",
        "media/enemy/enemy0.png",
        "media/enemy/boss_kid.png",
        "media/bullet/playerBullet.png",
        "media/bullet/enemyBullet2.png",
        "media/back/gameover.png",
        "media/back/stageclear.png",
    };
    for (const char* file : order) {
        int found = logged_at(file, at);
        ASSERT_GE(found, 0) << file << " was not tried after the file before it";
        at = found;
    }
    EXPECT_EQ(logged_at("media/back/stage1-3.png", 0), -1) << "row 1 has two entries";
}

TEST(ServicesMedia, MissingFilesLeaveTheGameRunning)
{
    ensure_headless_kit();
    working_folder folder("media-missing");
    load_media();
    EXPECT_EQ(title_image, -1);
    EXPECT_EQ(story_images[10], -1);
    EXPECT_EQ(select_images[2][3], -1);
    // A failed load leaves -1 and an untried slot 0. Indices are one below the file numbers:
    // [2][3] is stage3-4, [0][2] would be stage1-3.
    EXPECT_EQ(select_images[0][2], 0) << "unused slots stay empty";
    EXPECT_EQ(music_tracks[0].handle, -1);

    game& g = game_in_scene(scene_title);
    run_frames(g, 2);
    hold({.keys = {key_code_z}});
    run_frames(g, 320);  // title, then the opening story with its missing pictures
    EXPECT_EQ(g.scene, scene_story);
    // One of the 320 frames goes to leaving the title, the other 319 count in the story.
    EXPECT_EQ(g.scene_frame, 319);
    // The track counts as current although its handle is -1.
    EXPECT_EQ(current_track, 0);
}
