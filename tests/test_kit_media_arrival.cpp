// Files that arrive after the game loaded them (a page still downloading
// them): the same handles at once, and a frame that used one is held back
// until it is there, so the game plays on exactly as if it always was.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/core/media_waiting.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "test_support.h"

namespace {

constexpr std::uint32_t red = 0xff0000, blue = 0x0000ff, green = 0x00ff00;
constexpr int frames_to_play = 6;
constexpr int looks_on_the_way = 5;  // how often the kit asks before a file arrives

// 32 x 16 pixels: left half red, right half blue.
std::string halves_png(const std::string& name)
{
    return write_png_fixture(name, 32, 16, true, [](int x, int) { return 0xff000000u | (x < 16 ? red : blue); });
}

// A short 16-bit stereo WAV at the mixing rate, loud enough to hear.
std::string tone_wav(const std::string& name)
{
    auto put = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += char(v >> (8 * i) & 0xff);
    };
    const int frames = 441;
    std::string wav = "RIFF";
    put(wav, 36 + frames * 4, 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);
    put(wav, 1, 2);
    put(wav, 2, 2);
    put(wav, 44100, 4);
    put(wav, 44100 * 4, 4);
    put(wav, 4, 2);
    put(wav, 16, 2);
    wav += "data";
    put(wav, frames * 4, 4);
    for (int f = 0; f < frames * 2; ++f) put(wav, 8000, 2);
    return write_fixture(name, wav);
}

// Files on their way: each arrives once the kit has asked about it so many times.
struct arrivals {
    std::map<std::string, int> looks_left;

    bool pending(const std::string& path)
    {
        auto found = looks_left.find(path);
        if (found == looks_left.end() || found->second == 0) return false;
        --found->second;
        return true;
    }
    bool arrived(const std::string& path) const
    {
        auto found = looks_left.find(path);
        return found == looks_left.end() || found->second == 0;
    }
};

// What a run of the game's loop showed: per shown frame, the game's frame
// number, a strip of the screen and the sound events.
struct shown_frame {
    int game_frame = 0;
    std::vector<std::uint32_t> strip;
    std::vector<std::string> sounds;
};

std::vector<std::uint32_t> screen_strip()
{
    std::vector<std::uint32_t> strip;
    for (int x = 0; x < 64; ++x) strip.push_back(kit::screen_pixel(x, 4));
    return strip;
}

class KitMediaArrival : public ::testing::Test {
protected:
    arrivals on_the_way;
    int game_frames = 0;
    std::vector<shown_frame> shown;

    void SetUp() override
    {
        ensure_headless_kit();
        kit::stop_all_sounds();
        kit::detail::set_file_pending_check([this](const std::string& path) { return on_the_way.pending(path); });
    }
    void TearDown() override
    {
        // Whatever is still on its way arrives now, so no other test meets it.
        kit::detail::set_file_pending_check(nullptr);
        kit::detail::show_finished_frames(true);
        while (kit::detail::pictures_pending() || kit::detail::sounds_pending()) ProcessMessage();
        kit::set_frame_hook(nullptr);
        kit::detail::clear_quit_request();
        kit::stop_all_sounds();
    }

    void send(const std::string& path) { on_the_way.looks_left[path] = looks_on_the_way; }

    // Runs the kit's own loop over `frame` (given the game's frame number)
    // until the game has played its frames.
    void play(const std::function<void(int)>& frame)
    {
        game_frames = 0;
        shown.clear();
        kit::set_frame_hook([this] { shown.push_back({game_frames, screen_strip(), kit::sound_events_this_frame()}); });
        kit::run_frames([&] {
            ++game_frames;
            frame(game_frames);
            if (game_frames == frames_to_play) kit::request_quit();
        });
        kit::detail::clear_quit_request();
    }
};

// Draws the picture one pixel further right each frame, over green: what the
// screen shows tells the game's frame.
void draw_moving(int handle, int frame)
{
    ClearDrawScreen();
    DrawBox(0, 0, 64, 16, GetColor(0, 255, 0), TRUE);
    DrawGraph(frame, 0, handle, FALSE);
}

TEST_F(KitMediaArrival, FilesOnTheirWayGetTheHandlesTheyWouldHaveHad)
{
    const std::string picture = halves_png("handles_picture.png"), cells = halves_png("handles_cells.png");
    const std::string sound = tone_wav("handles_sound.wav");
    auto load_all = [&] {
        std::vector<int> handles{LoadGraph(picture.c_str())};
        int cut[2] = {};
        LoadDivGraph(cells.c_str(), 2, 2, 1, 16, 16, cut);
        handles.insert(handles.end(), {cut[0], cut[1], LoadGraph(picture.c_str())});
        handles.push_back(LoadSoundMem(sound.c_str()));
        handles.push_back(LoadSoundMem(sound.c_str()));
        return handles;
    };
    // Counted from the first of each kind, since earlier tests loaded their own.
    auto relative = [](std::vector<int> handles) {
        const int first_picture = handles[0], first_sound = handles[4];
        for (std::size_t i = 0; i < handles.size(); ++i) handles[i] -= i < 4 ? first_picture : first_sound;
        return handles;
    };
    const std::vector<int> there = load_all();
    send(cells);
    send(sound);
    const std::vector<int> coming = load_all();
    EXPECT_LT(on_the_way.looks_left[cells], looks_on_the_way) << "the kit never asked whether the file was there";
    for (int handle : coming) EXPECT_GT(handle, 0);
    EXPECT_EQ(relative(coming), relative(there));
}

// Files that arrive together are read over several frames when a frame's time
// for them runs out, at least one a frame, and all at once when it does not.
TEST_F(KitMediaArrival, FilesArrivingTogetherAreReadAsTheFramesTimeAllows)
{
    const std::string pictures[3] = {halves_png("together_1.png"), halves_png("together_2.png"),
                                     halves_png("together_3.png")};
    const std::string sounds[2] = {tone_wav("together_1.wav"), tone_wav("together_2.wav")};
    for (const std::string& path : pictures) send(path), LoadGraph(path.c_str());
    for (const std::string& path : sounds) send(path), LoadSoundMem(path.c_str());
    on_the_way.looks_left.clear();  // every file is there now
    const auto no_time = [] { return false; };
    for (int read = 1; read <= 3; ++read) {
        ASSERT_TRUE(kit::detail::pictures_pending()) << "after reading " << read - 1 << " pictures";
        kit::detail::load_arrived_pictures(no_time);
    }
    EXPECT_FALSE(kit::detail::pictures_pending());
    kit::detail::load_arrived_sounds(no_time);
    EXPECT_TRUE(kit::detail::sounds_pending()) << "a frame out of time read both sounds";
    kit::detail::load_arrived_sounds([] { return true; });
    EXPECT_FALSE(kit::detail::sounds_pending());
}

// A step the window will not show (a browser making up steps) reads one file;
// the step it shows has the frame's time for the rest.
TEST_F(KitMediaArrival, AStepTheWindowNeverShowsReadsOneArrivedFile)
{
    for (const char* name : {"made_up_1.png", "made_up_2.png", "made_up_3.png"}) {
        const std::string path = halves_png(name);
        send(path);
        LoadGraph(path.c_str());
    }
    on_the_way.looks_left.clear();  // every file is there now
    kit::detail::show_finished_frames(false);
    for (int step = 1; step <= 2; ++step) {
        ProcessMessage();
        EXPECT_TRUE(kit::detail::pictures_pending()) << "after made-up step " << step;
    }
    kit::detail::show_finished_frames(true);
    ProcessMessage();
    EXPECT_FALSE(kit::detail::pictures_pending());
}

// Under a page's cover the game stands still, and what its first frames would
// do goes on: the files that arrived are read and the listed pictures made
// ready, so that the first frames after it draw them without decoding.
TEST_F(KitMediaArrival, WhileTheGameWaitsToBeginArrivedFilesAreReadAndListedPicturesMadeReady)
{
    const std::string path = halves_png("under_cover.png"), sound = tone_wav("under_cover.wav");
    send(path);
    send(sound);
    const int picture = LoadGraph(path.c_str());
    LoadSoundMem(sound.c_str());
    kit::prepare_pictures({picture});
    on_the_way.looks_left.clear();  // they arrive while the cover shows
    for (int animation_frame = 0; animation_frame < 2; ++animation_frame) kit::detail::work_ahead_while_held();
    EXPECT_FALSE(kit::detail::pictures_pending());
    EXPECT_FALSE(kit::detail::sounds_pending());
    ClearDrawScreen();
    DrawGraph(0, 0, picture, TRUE);
    EXPECT_EQ(kit::picture_decoding_this_frame().while_drawing, 0);
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_while_drawing, 0);
    EXPECT_EQ(kit::screen_pixel(20, 4), blue);
    kit::prepare_pictures({});
}

TEST_F(KitMediaArrival, APictureOnItsWayHoldsTheGameUntilItArrivesThenDrawsAsIfItWasThere)
{
    const std::string path = halves_png("held_picture.png");
    const int there = LoadGraph(path.c_str());
    play([&](int frame) { draw_moving(there, frame); });
    const std::vector<shown_frame> all_along = shown;
    ASSERT_EQ(all_along.size(), std::size_t(frames_to_play));

    send(path);
    const int coming = LoadGraph(path.c_str());
    play([&](int frame) {
        EXPECT_TRUE(frame == 1 || on_the_way.arrived(path)) << "frame " << frame << " ran before the file came";
        draw_moving(coming, frame);
    });
    EXPECT_TRUE(on_the_way.arrived(path));
    EXPECT_EQ(game_frames, frames_to_play);
    // The first frame drew nothing of the picture: it was never shown; every later one is as it was.
    ASSERT_EQ(shown.size(), std::size_t(frames_to_play - 1));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].game_frame, all_along[i + 1].game_frame);
        EXPECT_EQ(shown[i].strip, all_along[i + 1].strip) << "game frame " << shown[i].game_frame;
    }
    EXPECT_EQ(shown[0].strip[2], red);
    EXPECT_EQ(shown[0].strip[2 + 31], blue) << "the picture did not take its size when it arrived";
}

TEST_F(KitMediaArrival, APictureDecodedAheadSkipsAFileOnItsWay)
{
    const std::string path = halves_png("ahead_picture.png");
    send(path);
    const int coming = LoadGraph(path.c_str());
    kit::prepare_pictures({coming}, true);
    EXPECT_EQ(kit::picture_decoding_this_frame().ahead, 0);
    play([](int) { ClearDrawScreen(); });
    EXPECT_EQ(shown.size(), std::size_t(frames_to_play)) << "a frame that did not draw it was held";
    ASSERT_TRUE(on_the_way.arrived(path));
    draw_moving(coming, 0);
    EXPECT_EQ(kit::screen_pixel(2, 4), red) << "the picture does not draw once it arrived";
    kit::prepare_pictures({});
}

TEST_F(KitMediaArrival, ASoundOnItsWayIsHeardWhenItArrivesUnlessTheFrameStoppedIt)
{
    struct sound_case {
        const char* file;
        bool stopped;
    };
    for (const sound_case c : {sound_case{"played.wav", false}, sound_case{"played_and_stopped.wav", true}}) {
        const std::string path = tone_wav(c.file);
        send(path);
        const int coming = LoadSoundMem(path.c_str());
        kit::stop_all_sounds();
        play([&](int frame) {
            EXPECT_TRUE(frame == 1 || c.stopped || on_the_way.arrived(path)) << c.file << " frame " << frame;
            if (frame != 1) return;
            PlaySoundMem(coming, DX_PLAYTYPE_BACK);
            if (c.stopped) StopSoundMem(coming);
        });
        ASSERT_FALSE(shown.empty()) << c.file;
        const std::vector<std::string>& first = shown[0].sounds;
        const bool heard = std::find(first.begin(), first.end(), "play " + path) != first.end();
        EXPECT_EQ(heard, !c.stopped) << c.file;
        EXPECT_EQ(shown.size(), std::size_t(c.stopped ? frames_to_play : frames_to_play - 1)) << c.file;
        std::int16_t mixed[64] = {};
        kit::mix_audio(mixed, 32);
        EXPECT_EQ(mixed[10] != 0, !c.stopped) << c.file << ": the mixer's play";
        kit::stop_all_sounds();
    }
}

TEST_F(KitMediaArrival, AFileThatArrivesBrokenIsLoggedAndTheGameGoesOn)
{
    const std::string picture = write_fixture("arrives_broken.png", "\x89PNG\r\n\x1a\n only words");
    const std::string sound = write_fixture("arrives_broken.wav", "RIFF only words");
    send(picture);
    send(sound);
    const int drawn = LoadGraph(picture.c_str()), played = LoadSoundMem(sound.c_str());
    ASSERT_GT(drawn, 0);
    ASSERT_GT(played, 0);
    const std::size_t logged_before = kit::log_lines().size();
    play([&](int frame) {
        draw_moving(drawn, frame);
        if (frame == 1) PlaySoundMem(played, DX_PLAYTYPE_BACK);
    });
    EXPECT_EQ(game_frames, frames_to_play);
    ASSERT_EQ(shown.size(), std::size_t(frames_to_play - 1));
    EXPECT_EQ(shown[0].strip[10], green) << "a broken picture drew something";
    EXPECT_TRUE(shown[0].sounds.empty()) << "a broken sound was played";
    std::vector<std::string> logged(kit::log_lines().begin() + long(logged_before), kit::log_lines().end());
    for (const std::string& name : {picture, sound})
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                                [&](const std::string& line) { return line.find(name) != std::string::npos; }))
            << name << " was not logged";
}

TEST_F(KitMediaArrival, CellsOutsideAnArrivedPictureAreLoggedAndDrawNothing)
{
    const std::string path = halves_png("arrives_small.png");
    send(path);
    int cells[3] = {};
    // Cells 12 pixels wide: the third reaches 4 pixels past the picture's 32.
    EXPECT_EQ(LoadDivGraph(path.c_str(), 3, 3, 1, 12, 16, cells), 0);
    for (int cell : cells) EXPECT_GT(cell, 0);
    const std::size_t logged_before = kit::log_lines().size();
    play([&](int frame) {
        draw_moving(cells[1], frame);
        DrawGraph(frame + 20, 0, cells[2], FALSE);
    });
    ASSERT_EQ(shown.size(), std::size_t(frames_to_play - 1));
    EXPECT_EQ(shown[0].strip[2], red);
    EXPECT_EQ(shown[0].strip[2 + 4], blue);
    EXPECT_EQ(shown[0].strip[2 + 20], green) << "a cell reaching outside the picture drew something";
    ASSERT_GT(kit::log_lines().size(), logged_before);
    EXPECT_NE(kit::log_lines().back().find("arrives_small.png is smaller than its 3 cells"), std::string::npos)
        << kit::log_lines().back();
}

}  // namespace
