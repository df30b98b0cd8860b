// The game with its own media arriving late, as in a page still downloading
// them: it loads them all at once as ever, stands still whenever a frame
// needs one still on its way, and plays the very frames (pictures and sounds)
// it plays when every file is there from the start.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/core/media_waiting.h"
#include "kit/kit_internal.h"
#include "test_program_frames.h"

using namespace program_test;

namespace {

constexpr int frames_to_play = 360;  // the title, then well into the opening story
constexpr int press_from_frame = 3;
constexpr int looks_between_arrivals = 1000;

bool is_media(const std::string& path)
{
    auto ends_with = [&](const std::string& tail) {
        return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    return path.rfind("media/", 0) == 0 &&
           (ends_with(".png") || ends_with(".jpg") || ends_with(".wav") || ends_with(".mp3"));
}

// What the title needs is there from the start, as a page's first download;
// the other picture and sound files stream in one after the other in the
// order the game first asks for them, one each time the kit has asked so many
// more times about files on their way (ProcessMessage asks about each once a step).
bool needed_by_title(const std::string& path) { return path.find("/title") != std::string::npos; }

struct download {
    std::map<std::string, int> arrives_at;  // in looks
    int looks = 0;

    bool pending(const std::string& path)
    {
        if (!is_media(path) || needed_by_title(path)) return false;
        ++looks;
        const int next = int(arrives_at.size() + 1) * looks_between_arrivals;
        return looks < arrives_at.try_emplace(path, next).first->second;
    }
};

std::uint64_t screen_hash()
{
    SDL_Surface* screen = kit::detail::screen_surface();
    SDL_RenderFlush(kit::detail::screen_renderer());
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(screen->pixels) +
                                                                 y * screen->pitch);
        for (int x = 0; x < screen->w; ++x) hash = (hash ^ (row[x] & 0xffffff)) * 1099511628211ull;
    }
    return hash;
}

struct played_run {
    std::map<int, std::uint64_t> screens;  // by the game's frame, the frames shown
    std::vector<std::string> sounds;       // every sound event shown, in turn
    int game_frames = 0;
    scene_number scene{};
    int scene_frame = 0;
};

// Loads the media and plays from the title through the kit's own loop,
// pressing Z from the third frame on.
played_run play_from_title()
{
    played_run run;
    game& g = game_in_scene(scene_title);
    load_media();
    kit::set_frame_hook([&] {
        run.screens[run.game_frames] = screen_hash();
        for (const std::string& event : kit::sound_events_this_frame()) run.sounds.push_back(event);
    });
    kit::run_frames([&] {
        if (++run.game_frames == press_from_frame) hold({.keys = {key_code_z}});
        g.run_frame();
        if (run.game_frames == frames_to_play) kit::request_quit();
    });
    kit::set_frame_hook(nullptr);
    kit::detail::clear_quit_request();
    kit::stop_all_sounds();
    release_all();
    run.scene = g.scene;
    run.scene_frame = g.scene_frame;
    return run;
}

TEST(MediaArrival, TheGamePlaysTheSameFramesWhenItsFilesArriveLate)
{
    const played_run all_there = play_from_title();
    ASSERT_EQ(all_there.screens.size(), std::size_t(frames_to_play));

    download page;
    kit::detail::set_file_pending_check([&](const std::string& path) { return page.pending(path); });
    const played_run arriving = play_from_title();
    kit::detail::set_file_pending_check(nullptr);
    ProcessMessage();  // what is still on its way arrives, for the tests after this one

    EXPECT_GT(page.arrives_at.size(), 50u) << "the game's files were not asked about";
    EXPECT_EQ(arriving.game_frames, frames_to_play);
    EXPECT_LT(arriving.screens.size(), all_there.screens.size()) << "no frame waited for a file";
    // Only a frame that used a file on its way is held, not every frame after it.
    EXPECT_GT(arriving.screens.size(), all_there.screens.size() / 2);
    int differing = 0;
    for (const auto& [frame, hash] : arriving.screens)
        if (hash != all_there.screens.at(frame)) ++differing;
    EXPECT_EQ(differing, 0) << "frames shown differently from the game with its files all there";
    EXPECT_EQ(arriving.sounds, all_there.sounds);
    EXPECT_EQ(arriving.scene, all_there.scene);
    EXPECT_EQ(arriving.scene_frame, all_there.scene_frame);
}

}  // namespace
