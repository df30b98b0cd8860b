/*
 * Checks which stop and play events switch_music causes, how load_music_tracks fills the table,
 * and where looping tracks resume. The event tests load two silent files, switch, and compare the
 * kit's sound events for the current frame; the loop test renders real samples and compares
 * levels. The track table and the current track are global, so each test starts by clearing the
 * table, directly or through load_two_tracks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "test_program_frames.h"

using namespace program_test;

namespace {

// The paths are kept because the kit's events name a sound by its path, as in "play " plus the
// path.
struct two_tracks {
    std::string first, second;
};

// Tracks 0 and 1 hold two fixture sounds; nothing has played yet.
two_tracks load_two_tracks()
{
    ensure_headless_kit();
    clear_music_table();
    two_tracks files{write_silent_wav("music/one.wav"), write_silent_wav("music/two.wav")};
    music_tracks[0].handle = LoadSoundMem(files.first.c_str(), 3, -1);
    music_tracks[1].handle = LoadSoundMem(files.second.c_str(), 3, -1);
    ScreenFlip();  // start from a frame without sound events
    return files;
}

std::vector<std::string> events() { return kit::sound_events_this_frame(); }

}  // namespace

TEST(ServicesMusic, FirstSwitchStopsNothing)
{
    two_tracks files = load_two_tracks();
    ASSERT_GT(music_tracks[0].handle, 0);
    switch_music(track_title, DX_PLAYTYPE_LOOP);
    EXPECT_EQ(events(), std::vector<std::string>{"play " + files.first});
    EXPECT_EQ(current_track, 0);
}

TEST(ServicesMusic, SwitchingToThePlayingTrackRestartsIt)
{
    two_tracks files = load_two_tracks();
    switch_music(track_title, DX_PLAYTYPE_LOOP);
    // Starts a new event list, so that the check below sees the second switch alone.
    ScreenFlip();
    switch_music(track_title, DX_PLAYTYPE_LOOP);
    EXPECT_EQ(events(), (std::vector<std::string>{"stop " + files.first, "play " + files.first}));
    EXPECT_EQ(current_track, 0);
}

TEST(ServicesMusic, SwitchingStopsTheLastTrackStartedEvenAfterItEnded)
{
    two_tracks files = load_two_tracks();
    switch_music(track_stage, DX_PLAYTYPE_BACK);
    ScreenFlip();
    // One second of interleaved stereo: 44100 frames of two samples.
    std::vector<std::int16_t> mix(2 * 44100);
    kit::mix_audio(mix.data(), 44100);  // the once-only track runs out
    switch_music(track_title, DX_PLAYTYPE_LOOP);
    // The stop comes even for a track that has run out, because the switch goes by the last track
    // started and not by what still sounds.
    EXPECT_EQ(events(), (std::vector<std::string>{"stop " + files.second, "play " + files.first}));
    EXPECT_EQ(current_track, 0);
}

TEST(ServicesMusic, LoadsTheSixTracksInOrder)
{
    ensure_headless_kit();
    working_folder folder("music-empty");
    clear_music_table();
    kit::clear_debug_lines();
    std::size_t before = kit::log_lines().size();
    load_music_tracks();
    const std::vector<std::string>& log = kit::log_lines();
    const char* files[] = {"title.mp3", "stage.mp3", "boss.mp3", "epi.mp3", "gameover.mp3", "clear.mp3"};
    std::size_t at = before;
    for (const char* file : files) {
        auto found = std::find_if(log.begin() + at, log.end(), [&](const std::string& line) {
            return line.find(std::string("media/bgm/") + file) != std::string::npos;
        });
        ASSERT_NE(found, log.end()) << file << " was not tried after the one before it";
        at = found - log.begin();
    }
    // The six tried tracks fail with -1 in this folder; the slots after them keep the 0 of the
    // cleared table.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(music_tracks[i].handle, -1);
    for (int i = 6; i < 16; ++i) EXPECT_EQ(music_tracks[i].handle, 0);
}

TEST(ServicesMusic, MissingTrackPlaysNothingAndTheGameGoesOn)
{
    ensure_headless_kit();
    clear_music_table();
    music_tracks[4].handle = -1;
    ScreenFlip();
    switch_music(track_game_over, DX_PLAYTYPE_BACK);
    // The second switch finds a current track whose handle is -1, which must not bring a play
    // event either.
    switch_music(track_game_over, DX_PLAYTYPE_BACK);
    EXPECT_EQ(current_track, 4);
    // rfind with position 0 matches only at the start of the event, so npos means it is not a
    // play; a stop would be allowed.
    for (const std::string& event : events()) EXPECT_EQ(event.rfind("play", 0), std::string::npos);
}

namespace {

// A mono track whose every 100 samples carry their own level, so a place in
// the track can be told from the sound alone.
void write_ramp_track(const std::string& name, int samples)
{
    std::string out = "RIFF";
    // Appends the value's lowest bytes, low byte first as WAV needs: put(44100, 4) gives 44 AC 00
    // 00 in hex.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36, plus two bytes per sample.
    put(36 + samples * 2, 4);
    out += "WAVEfmt ";
    // In order: chunk size, PCM, one channel, sample rate, bytes per second (44100 * 2), bytes per
    // frame, bits per sample.
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    out += "data";
    put(samples * 2, 4);
    // Samples 0 to 99 are -15000, 100 to 199 are -14999. The levels repeat only after 3000000
    // samples, more than the longest track here has, so a level points to one place.
    for (int i = 0; i < samples; ++i) put(static_cast<std::uint16_t>(i / 100 % 30000 - 15000), 2);
    write_fixture(name, out);
}

}  // namespace

TEST(ServicesMusic, LoopingTracksResumeAtTheirOwnLoopPositions)
{
    struct loop_case {
        music_track_id track;
        const char* file;
        int length;       // samples at 44100 per second
        int loop_sample;  // where the game says the loop resumes
    };
    // Loop positions are milliseconds times 44.1, kept in integers: 19800 * 441 / 10 = 873180.
    // Each track must run at least 2000 samples past its loop position, or the comparison below
    // would cross the end again.
    const loop_case cases[] = {
        {track_title, "title.mp3", 20 * 44100, 19800 * 441 / 10},
        {track_stage, "stage.mp3", 60 * 44100 + 4410, 60000 * 441 / 10},
        {track_boss, "boss.mp3", 44100, 0},
    };
    ensure_headless_kit();
    working_folder folder("music-loops");
    for (const loop_case& c : cases) write_ramp_track(std::string("music-loops/media/bgm/") + c.file, c.length);
    for (const char* once : {"epi.mp3", "gameover.mp3", "clear.mp3"}) {
        write_ramp_track(std::string("music-loops/media/bgm/") + once, 4410);
    }
    clear_music_table();
    load_music_tracks();
    for (const loop_case& c : cases) {
        SCOPED_TRACE(c.file);
        kit::stop_all_sounds();
        switch_music(c.track, DX_PLAYTYPE_LOOP);
        // Renders past the end far enough for the largest offset checked, 1999.
        const int rendered = c.length + 2000;
        std::vector<std::int16_t> mix(2 * static_cast<std::size_t>(rendered));
        kit::mix_audio(mix.data(), rendered);
        auto left = [&](int frame) { return mix[2 * static_cast<std::size_t>(frame)]; };
        ASSERT_EQ(left(150), static_cast<std::int16_t>(1 - 15000)) << "the track plays from its start";
        for (int after : {0, 150, 1999}) {
            EXPECT_EQ(left(c.length + after), left(c.loop_sample + after)) << after << " samples past the end";
        }
        // A track that loops to 0 does sound like its start after the end, so this check holds
        // only for the others.
        if (c.loop_sample > 0) {
            EXPECT_NE(left(c.length + 150), left(150)) << "not from the start";
        }
    }
    kit::stop_all_sounds();
    clear_music_table();
}
