// The kit's mixer heard sample by sample, through the offline mix and through
// SDL's disk driver, and the sound calls as headless runs record them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "test_kit_windowed.h"
#include "test_support.h"

namespace {

constexpr int rate = 44100;

// A 16-bit WAV fixture at the mixing rate; `sample(frame, channel)` gives its content.
std::string write_wav(const std::string& name, int frames, int channels,
                      const std::function<std::int16_t(int, int)>& sample)
{
    // Writes the low byte first whatever the host's byte order: 44100 is 0xAC44 and becomes 44 AC
    // 00 00.
    auto put32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xff);
    };
    auto put16 = [](std::string& s, std::uint16_t v) {
        s += char(v & 0xff);
        s += char(v >> 8);
    };
    const std::uint32_t data_bytes = std::uint32_t(frames * channels * 2);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own eight leading bytes: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    put32(wav, 36 + data_bytes);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, std::uint16_t(channels));
    put32(wav, rate);
    // Bytes per second, then bytes per frame: 176400 and 4 for a stereo file.
    put32(wav, std::uint32_t(rate * channels * 2));
    put16(wav, std::uint16_t(channels * 2));
    put16(wav, 16);
    wav += "data";
    put32(wav, data_bytes);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) put16(wav, std::uint16_t(sample(f, c)));
    return write_fixture(name, wav);
}

// Half a second whose left sample is its frame number + 1 and right the negative:
// every sample tells where in the sound the mixer was.
constexpr int ramp_frames = rate / 2;
// Counting from 1 keeps frame 0 apart from silence, and the peak of 22050 fits in 16 bits.
std::int16_t ramp_at(int frame, int channel) { return std::int16_t(channel == 0 ? frame + 1 : -(frame + 1)); }
const std::string& ramp_file()
{
    // Written once per process, on first use; later calls return the same path.
    static const std::string path = write_wav("ramp.wav", ramp_frames, 2, ramp_at);
    return path;
}

// A steady level, for sums.
// The value already in the environment, else `value`, set there for the processes started after.
std::string chosen_once(const char* name, const std::string& value)
{
    if (const char* set = std::getenv(name)) return set;
    setenv(name, value.c_str(), 1);
    return value;
}

// A steady level, for sums.
std::string level_file(int level)
{
    // Lasts 4410 frames, a tenth of a second, so a test that mixes more than that must loop it.
    // The level is part of the name, so different levels get different files.
    return write_wav("level" + std::to_string(level) + ".wav", 4410, 2,
                     [level](int, int) { return std::int16_t(level); });
}

// Mixes `frames` frames in pieces of `chunk`, so jumps fall inside a piece.
std::vector<std::int16_t> mix(int frames, int chunk = 1024)
{
    // Filled with a value that is not silence, so that frames the mixer leaves unwritten show up
    // as wrong.
    std::vector<std::int16_t> out(std::size_t(frames) * 2, 0x5555);
    // The last piece may be shorter: 27050 frames in pieces of 1000 end with one of 50.
    for (int done = 0; done < frames; done += chunk)
        kit::mix_audio(out.data() + 2 * done, std::min(chunk, frames - done));
    return out;
}

// Tests share one mixer and one event list within the process, so each starts with nothing playing
// and no events, and leaves nothing playing behind.
class KitSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        kit::stop_all_sounds();
        ScreenFlip();  // forgets the sound events of earlier tests
    }
    void TearDown() override { kit::stop_all_sounds(); }

    // Expects the mix from `from` on to be the ramp at `position(t)` (-1: silence).
    static void expect_ramp(const std::vector<std::int16_t>& out, const std::function<int(int)>& position)
    {
        // Stops after five wrong frames, as one slip in position would otherwise report every
        // frame after it.
        int wrong = 0;
        for (int t = 0; t < int(out.size() / 2) && wrong < 5; ++t) {
            int p = position(t);
            std::int16_t left = p < 0 ? 0 : ramp_at(p, 0), right = p < 0 ? 0 : ramp_at(p, 1);
            if (out[2 * std::size_t(t)] != left || out[2 * std::size_t(t) + 1] != right) {
                ADD_FAILURE() << "frame " << t << ": heard " << out[2 * std::size_t(t)] << "/"
                              << out[2 * std::size_t(t) + 1] << ", expected " << left << "/" << right;
                ++wrong;
            }
        }
    }
};

}  // namespace

TEST_F(KitSound, BackPlaysOnceFromTheStartThenFallsSilent)
{
    int h = LoadSoundMem(ramp_file().c_str());
    ASSERT_GT(h, 0);
    ASSERT_EQ(PlaySoundMem(h, DX_PLAYTYPE_BACK), 0);
    // Runs 5000 frames past the end, so a play that starts over or repeats its tail is heard.
    auto out = mix(ramp_frames + 5000, 1000);
    expect_ramp(out, [](int t) { return t < ramp_frames ? t : -1; });
}

TEST_F(KitSound, LoopResumesAtTheLoopPositionSampleExactly)
{
    struct loop_case {
        int loop_ms;
        int chunk;
    };
    // The piece sizes put the jump at different places within a piece. At 499 ms the loop is only
    // 45 frames long, so a single piece of 4096 frames has to jump back many times.
    for (loop_case c : {loop_case{0, 1024}, {100, 1024}, {123, 441}, {250, 7}, {499, 4096}}) {
        SCOPED_TRACE("loop at " + std::to_string(c.loop_ms) + " ms, mixed " + std::to_string(c.chunk) +
                     " frames at a time");
        kit::stop_all_sounds();
        int h = LoadSoundMem(ramp_file().c_str());
        ASSERT_GT(h, 0);
        ASSERT_EQ(SetLoopPosSoundMem(c.loop_ms, h), 0);
        ASSERT_EQ(PlaySoundMem(h, DX_PLAYTYPE_LOOP), 0);
        // Rounds down to a whole frame: 123 ms is 5424.3 frames, so the loop starts at 5424.
        const int loop = int(std::int64_t(c.loop_ms) * rate / 1000);
        auto out = mix(3 * ramp_frames + 100, c.chunk);
        // The first pass plays from frame 0 and later ones from the loop position. At 100 ms the
        // loop starts at 4410, so t = 22050 hears frame 4410, and so does t = 39690, one loop of
        // 17640 frames later.
        expect_ramp(out,
                    [loop](int t) { return t < ramp_frames ? t : loop + (t - ramp_frames) % (ramp_frames - loop); });
    }
}

TEST_F(KitSound, StopSilencesEveryPlayOfTheSoundOnly)
{
    int ramp = LoadSoundMem(ramp_file().c_str());
    int level = LoadSoundMem(level_file(1000).c_str());
    ASSERT_GT(ramp, 0);
    ASSERT_GT(level, 0);
    // The level has to loop, because its 4410 frames would run out within the 10000 mixed below.
    SetLoopPosSoundMem(0, level);
    PlaySoundMem(ramp, DX_PLAYTYPE_LOOP);
    // Puts the first play 300 frames ahead of the second, so two separate plays of the ramp are
    // running when it is stopped.
    mix(300);
    PlaySoundMem(ramp, DX_PLAYTYPE_BACK);
    PlaySoundMem(level, DX_PLAYTYPE_LOOP);
    mix(300);
    ASSERT_EQ(StopSoundMem(ramp), 0);
    auto out = mix(10000);
    // The ramp is never zero, so a play of it left running would move the sum away from 1000.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 1000) << "sample " << i;
    StopSoundMem(level);
    out = mix(1000);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
}

TEST_F(KitSound, PlayingAgainAddsAPlayFromTheStartAndTheOldestMakesWay)
{
    // Two buffers: the third play restarts the first, the second keeps going.
    int h = LoadSoundMem(ramp_file().c_str(), 2);
    ASSERT_GT(h, 0);
    PlaySoundMem(h, DX_PLAYTYPE_BACK);
    auto first = mix(1000);
    PlaySoundMem(h, DX_PLAYTYPE_BACK);
    auto second = mix(1000);
    PlaySoundMem(h, DX_PLAYTYPE_BACK);
    auto third = mix(1000);
    for (int t = 0; t < 1000; ++t) {
        ASSERT_EQ(first[2 * std::size_t(t)], ramp_at(t, 0)) << t;
        ASSERT_EQ(second[2 * std::size_t(t)], ramp_at(t + 1000, 0) + ramp_at(t, 0)) << t;
        // At t = 0 this is 1001 + 1 = 1002. Had the second play made way instead of the first, it
        // would be 2001 + 1 = 2002; had the third been refused, 2001 + 1001 = 3002.
        ASSERT_EQ(third[2 * std::size_t(t)], ramp_at(t + 1000, 0) + ramp_at(t, 0)) << t;
        ASSERT_EQ(third[2 * std::size_t(t) + 1], ramp_at(t + 1000, 1) + ramp_at(t, 1)) << t;
    }
}

TEST_F(KitSound, SoundsAddAtFullVolumeAndClipInsteadOfWrapping)
{
    struct sum_case {
        int a, b, heard;
    };
    // 30000 + 30000 is 60000, which would wrap to -5536 in 16 bits. Pairs with a zero or of
    // opposite signs show that nothing is scaled down to make room.
    for (sum_case c : {sum_case{1000, 2345, 3345},
                       {30000, -20000, 10000},
                       {32767, 0, 32767},
                       {-32768, 0, -32768},
                       {30000, 30000, 32767},
                       {-30000, -30000, -32768},
                       {32767, 32767, 32767}}) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        kit::stop_all_sounds();
        int a = LoadSoundMem(level_file(c.a).c_str());
        int b = LoadSoundMem(level_file(c.b).c_str());
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        PlaySoundMem(a, DX_PLAYTYPE_BACK);
        PlaySoundMem(b, DX_PLAYTYPE_BACK);
        // Shorter than the 4410 frames of the level files, so neither play ends during the check.
        auto out = mix(2000);
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], c.heard) << "sample " << i;
    }
}

TEST_F(KitSound, MonoFilesPlayOnBothSides)
{
    // Runs from -5000 to 8993, so both signs are heard and nothing clips.
    std::string path = write_wav("mono.wav", 2000, 1, [](int f, int) { return std::int16_t(f * 7 - 5000); });
    int h = LoadSoundMem(path.c_str());
    ASSERT_GT(h, 0);
    PlaySoundMem(h, DX_PLAYTYPE_BACK);
    // The 100 frames past the end must be silent on both sides.
    auto out = mix(2100);
    for (int t = 0; t < 2100; ++t) {
        std::int16_t expected = t < 2000 ? std::int16_t(t * 7 - 5000) : 0;
        ASSERT_EQ(out[2 * std::size_t(t)], expected) << t;
        ASSERT_EQ(out[2 * std::size_t(t) + 1], expected) << t;
    }
}

TEST_F(KitSound, BadHandlesPlayNothingAndRecordNothing)
{
    // A handle from LoadGraph, to show that a picture's handle is refused as a sound.
    int picture = LoadGraph("fonts.jpg");
    for (int bad : {-1, 0, 12345, picture, 0x100000 + 99999}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(PlaySoundMem(bad, DX_PLAYTYPE_LOOP), -1);
        EXPECT_EQ(StopSoundMem(bad), -1);
        EXPECT_EQ(SetLoopPosSoundMem(100, bad), -1);
    }
    EXPECT_TRUE(kit::sound_events_this_frame().empty());
    auto out = mix(500);
    for (std::int16_t s : out) ASSERT_EQ(s, 0);
}

TEST_F(KitSound, UnreadableFileGivesMinusOneAndALogLine)
{
    const std::string name = test_temp_dir() + "/no such sound.wav";
    std::size_t before = kit::log_lines().size();
    EXPECT_EQ(LoadSoundMem(name.c_str()), -1);
    ASSERT_GT(kit::log_lines().size(), before);
    EXPECT_NE(kit::log_lines().back().find("no such sound.wav"), std::string::npos) << kit::log_lines().back();

    // Begins with the right four letters, so checking those alone would let it through.
    std::string garbage = write_fixture("garbage.wav", "RIFF this is not a sound at all");
    // Counted again, so that the line logged for the missing file cannot pass for this one's.
    before = kit::log_lines().size();
    EXPECT_EQ(LoadSoundMem(garbage.c_str()), -1);
    ASSERT_GT(kit::log_lines().size(), before);
    EXPECT_NE(kit::log_lines().back().find("garbage.wav"), std::string::npos) << kit::log_lines().back();
}

TEST_F(KitSound, PlaysAndStopsAreRecordedByTheNameGivenUntilTheFlip)
{
    std::string ramp_name = ramp_file();
    std::string level_name = level_file(77);
    int ramp = LoadSoundMem(ramp_name.c_str());
    int level = LoadSoundMem(level_name.c_str());
    ASSERT_GT(ramp, 0);
    ASSERT_GT(level, 0);
    PlaySoundMem(level, DX_PLAYTYPE_BACK);
    PlaySoundMem(ramp, DX_PLAYTYPE_LOOP);
    StopSoundMem(level);
    PlaySoundMem(level, DX_PLAYTYPE_BACK);
    // Events keep the order of the calls, and the level's second play is listed again rather than
    // merged with its first. The list of plays below leaves the stop out.
    const std::vector<std::string> expected = {"play " + level_name, "play " + ramp_name, "stop " + level_name,
                                               "play " + level_name};
    EXPECT_EQ(kit::sound_events_this_frame(), expected);
    EXPECT_EQ(kit::sounds_played_this_frame(), (std::vector<std::string>{level_name, ramp_name, level_name}));

    // The frame hook still hears them; the frame after starts empty.
    std::vector<std::string> heard_in_hook;
    kit::set_frame_hook([&] { heard_in_hook = kit::sound_events_this_frame(); });
    ScreenFlip();
    // The hook refers to locals of this test, so it must be gone before they are.
    kit::set_frame_hook(nullptr);
    EXPECT_EQ(heard_in_hook, expected);
    EXPECT_TRUE(kit::sound_events_this_frame().empty());
    EXPECT_TRUE(kit::sounds_played_this_frame().empty());
}

TEST(KitSoundDevice, TheSoundCardHearsWhatTheOfflineMixHears)
{
    // SDL's disk driver writes what the audio callback fills, in real time. The
    // windowed copy of this process takes the files this one chose.
    const std::string heard = chosen_once("SDL_DISKAUDIOFILE", test_temp_dir() + "/device.raw");
    const std::string ramp = chosen_once("TORLUNE_TEST_RAMP", ramp_file());
    in_windowed_kit(
        [&] {
            int h = LoadSoundMem(ramp.c_str());
            ASSERT_GT(h, 0);
            SetLoopPosSoundMem(200, h);
            PlaySoundMem(h, DX_PLAYTYPE_LOOP);
            // Three passes' worth of bytes, however slowly a busy machine writes them.
            const auto enough = std::uintmax_t(3 * ramp_frames) * 4;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            auto written = [&] {
                std::error_code ec;
                auto size = std::filesystem::file_size(heard, ec);
                return ec ? 0 : size;
            };
            while (written() < enough && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        },
        "disk");
    std::ifstream file(heard, std::ios::binary);
    ASSERT_TRUE(file) << "the disk driver wrote nothing";
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    // Silence until the play began, then the ramp, looping back to 200 ms.
    std::size_t start = 0;
    while (start < out.size() && out[start] == 0) ++start;
    ASSERT_EQ(start % 2, 0u) << "left and right swapped";
    const int loop = rate / 5;
    const int frames = int((out.size() - start) / 2);
    ASSERT_GT(frames, 2 * ramp_frames) << "the device played less than two passes";
    for (int t = 0; t < frames; ++t) {
        int p = t < ramp_frames ? t : loop + (t - ramp_frames) % (ramp_frames - loop);
        ASSERT_EQ(out[start + 2 * std::size_t(t)], ramp_at(p, 0)) << "frame " << t;
        ASSERT_EQ(out[start + 2 * std::size_t(t) + 1], ramp_at(p, 1)) << "frame " << t;
    }
}
