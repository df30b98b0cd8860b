// Music read from its file as it plays: the mixer must hear exactly what a
// whole decode of the file holds, loop at the same samples, and fall silent
// (with a log line, never a crash) when the file breaks.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/core/media_waiting.h"
#include "kit/kit.h"
#include "kit/sound/sound_stream.h"
#include "test_support.h"

namespace {

// Sample frames per second. The reference decode is forced to this rate, and the frame counts in
// these tests come from it, so rate / 2 is half a second of sound.
constexpr int rate = 44100;

std::string game_media(const std::string& name) { return std::string(TORLUNE_GAME_DIR) + "/media/" + name; }

std::string file_text(const std::string& path)
{
    // Binary mode keeps the MP3's bytes as they are on platforms that translate line ends. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole file decoded at once, stereo 16-bit, as the reference to hear.
std::vector<std::int16_t> whole_decode(const std::string& path)
{
    std::vector<std::int16_t> samples;
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) return samples;
    // Gapless decoding cuts the encoder's delay and padding where the file records them, so the
    // length and loop position are counted in the track's own samples.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clearing the accepted formats and then allowing just one makes the decoder deliver 44100 Hz
    // stereo 16-bit, which the cast to int16_t below relies on.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
        std::vector<unsigned char> block(65536);
        for (;;) {
            std::size_t done = 0;
            int status = mpg123_read(mh, block.data(), block.size(), &done);
            const auto* pcm = reinterpret_cast<const std::int16_t*>(block.data());
            // The block is appended before the status is looked at, because the last read can hand
            // over samples together with its end status. `done` counts bytes, hence the halving.
            samples.insert(samples.end(), pcm, pcm + done / 2);
            // MPG123_NEW_FORMAT announces the output format, normally on the first read, and is
            // not an end. Other statuses, the end of the track or an error, stop the loop and keep
            // what was decoded so far.
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return samples;
}

// Renders `frames` stereo frames in pieces of at most `chunk`, the last one shortened: mix(22050,
// 1024) makes 21 full pieces and one of 546. The buffer starts as 0x5555, so samples the mixer
// leaves unwritten cannot pass for silence.
std::vector<std::int16_t> mix(int frames, int chunk)
{
    std::vector<std::int16_t> out(std::size_t(frames) * 2, 0x5555);
    for (int done = 0; done < frames; done += chunk)
        kit::mix_audio(out.data() + 2 * done, std::min(chunk, frames - done));
    return out;
}

// Looks only at lines from index `before` on, so the caller takes the log's size just ahead of the
// step that should log.
bool log_names_since(std::size_t before, const std::string& name)
{
    const auto& lines = kit::log_lines();
    for (std::size_t i = before; i < lines.size(); ++i)
        if (lines[i].find(name) != std::string::npos) return true;
    return false;
}

class KitMusicStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        kit::stop_all_sounds();
    }
    void TearDown() override { kit::stop_all_sounds(); }
};

}  // namespace

TEST_F(KitMusicStream, PlaysTheWholeDecodeAndLoopsBackSampleExactly)
{
    struct track_case {
        const char* file;
        int loop_ms;
        int chunk;  // frames mixed at a time, so the end and the jump fall inside a piece
    };
    for (track_case c : {track_case{"bgm/title.mp3", 19800, 1024}, {"bgm/clear.mp3", 700, 777}}) {
        SCOPED_TRACE(c.file);
        kit::stop_all_sounds();
        const std::vector<std::int16_t> whole = whole_decode(game_media(c.file));
        const int length = int(whole.size() / 2);
        // Milliseconds to frames: 700 ms is frame 30870. The product is taken in 64 bits because
        // an int would overflow for loop positions past about 48 seconds.
        const int loop = int(std::int64_t(c.loop_ms) * rate / 1000);
        // Also keeps length - loop above zero, which the remainder below divides by.
        ASSERT_GT(length, loop + rate / 10) << "the track is shorter than its loop position";
        int h = LoadSoundMem(game_media(c.file).c_str());
        ASSERT_GT(h, 0);
        SetLoopPosSoundMem(c.loop_ms, h);
        PlaySoundMem(h, DX_PLAYTYPE_LOOP);
        const int rendered = 2 * length - loop + rate / 2;  // the first pass, one loop and into the next
        const std::vector<std::int16_t> heard = mix(rendered, c.chunk);
        int wrong = 0;
        for (int t = 0; t < rendered && wrong < 5; ++t) {
            // Maps mixed time to a track frame. With a length of 100000 and a loop at 30870, t =
            // 100000 reads frame 30870, and so does t = 169130, one loop of 69130 frames later.
            const int p = t < length ? t : loop + (t - length) % (length - loop);
            for (int side = 0; side < 2; ++side) {
                if (heard[2 * std::size_t(t) + side] == whole[2 * std::size_t(p) + side]) continue;
                ADD_FAILURE() << "frame " << t << " (track frame " << p << ", side " << side << "): heard "
                              << heard[2 * std::size_t(t) + side] << ", the file holds "
                              << whole[2 * std::size_t(p) + side];
                ++wrong;
            }
        }
    }
}

TEST_F(KitMusicStream, AFileBrokenAfterLoadingGivesALogLineAndSilence)
{
    const std::string path = write_fixture("broken later.mp3", file_text(game_media("bgm/clear.mp3")));
    int h = LoadSoundMem(path.c_str());
    ASSERT_GT(h, 0);
    // Overwritten after the load has succeeded and before the first play, so the failure has to
    // show up in playing.
    write_fixture("broken later.mp3", "not what it claims to be\n");
    const std::size_t before = kit::log_lines().size();
    PlaySoundMem(h, DX_PLAYTYPE_LOOP);
    for (std::int16_t s : mix(rate / 2, 1024)) ASSERT_EQ(s, 0);
    ProcessMessage();
    EXPECT_TRUE(log_names_since(before, "broken later.mp3"));
}

TEST_F(KitMusicStream, AFileThatBreaksOffWhilePlayingFallsSilentWithoutACrash)
{
    const std::string good = file_text(game_media("bgm/clear.mp3"));
    const std::string path = write_fixture("breaks off.mp3", good);
    int h = LoadSoundMem(path.c_str());
    ASSERT_GT(h, 0);
    SetLoopPosSoundMem(500, h);
    PlaySoundMem(h, DX_PLAYTYPE_LOOP);
    // A quarter of a second, which ends before the loop position at 500 ms, so the file is cut
    // during the first pass.
    std::vector<std::int16_t> start = mix(rate / 4, 1024);
    bool sound = false;
    for (std::int16_t s : start) sound = sound || s != 0;
    EXPECT_TRUE(sound) << "the track did not play before it broke";
    // The file is cut short under the playing decoder: the loop has nothing to go back to.
    const std::size_t before = kit::log_lines().size();
    write_fixture("breaks off.mp3", good.substr(0, 100));
    const std::vector<std::int16_t> rest = mix(20 * rate, 1024);
    // Only the last 10 of the 20 seconds must be silent, since sound already read or decoded
    // before the cut may still be heard.
    for (std::size_t i = rest.size() / 2; i < rest.size(); ++i) ASSERT_EQ(rest[i], 0) << "sample " << i;
    ProcessMessage();
    EXPECT_TRUE(log_names_since(before, "breaks off.mp3"));
}

TEST_F(KitMusicStream, EveryPlayHasItsOwnPlaceInTheFile)
{
    const std::vector<std::int16_t> whole = whole_decode(game_media("bgm/clear.mp3"));
    int h = LoadSoundMem(game_media("bgm/clear.mp3").c_str(), 2);
    ASSERT_GT(h, 0);
    PlaySoundMem(h, DX_PLAYTYPE_BACK);
    // The output is dropped; the call only moves the first play on to track frame 1000 before the
    // second starts at 0.
    mix(1000, 1000);
    PlaySoundMem(h, DX_PLAYTYPE_BACK);
    std::vector<std::int16_t> both = mix(1000, 1000);
    for (int t = 0; t < 1000; ++t) {
        // The two plays add up, limited to the 16-bit range: 30000 + 10000 is expected as 32767.
        // Only the left side is compared.
        const int expected =
            std::clamp(int(whole[2 * std::size_t(t + 1000)]) + whole[2 * std::size_t(t)], -32768, 32767);
        ASSERT_EQ(both[2 * std::size_t(t)], expected) << t;
    }
}

namespace {

// Every read of a music file waits while this lives.
struct slow_disk {
    // The delay is one setting for the whole kit and the destructor puts it back to zero, not to
    // an earlier value, so these objects must not be nested. Copying is deleted because a copy's
    // end would lift the delay early.
    explicit slow_disk(std::chrono::microseconds delay) { kit::detail::set_sound_read_delay(delay); }
    ~slow_disk() { kit::detail::set_sound_read_delay(std::chrono::microseconds(0)); }
    slow_disk(const slow_disk&) = delete;
    slow_disk& operator=(const slow_disk&) = delete;
};

// Uses the steady clock, which changes to the system time do not disturb.
template <class Call>
std::chrono::microseconds time_of(Call call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace

TEST_F(KitMusicStream, ASlowDiskHoldsUpNeitherPlayNorStopAndTheMixHearsTheSame)
{
    const std::vector<std::int16_t> whole = whole_decode(game_media("bgm/title.mp3"));
    int h = LoadSoundMem(game_media("bgm/title.mp3").c_str());
    ASSERT_GT(h, 0);
    {
        // Each read takes 20 ms: a call that touched the file would take at least that.
        slow_disk disk(std::chrono::milliseconds(20));
        std::vector<std::chrono::microseconds> calls;
        for (int i = 0; i < 10; ++i) {
            calls.push_back(time_of([&] { PlaySoundMem(h, DX_PLAYTYPE_LOOP); }));
            calls.push_back(time_of([&] { StopSoundMem(h); }));
        }
        // Sorted so that the middle one of the 20 times gives the median, which one badly
        // scheduled call cannot spoil, and the last gives the slowest.
        std::sort(calls.begin(), calls.end());
        EXPECT_LT(calls[calls.size() / 2], std::chrono::milliseconds(1)) << "the median play or stop";
        EXPECT_LT(calls.back(), std::chrono::milliseconds(20)) << "a play or stop waited for a read";
    }
    // With every read slowed by 1 ms the offline mix still hears the file sample for sample.
    slow_disk disk(std::chrono::milliseconds(1));
    const auto play = time_of([&] { PlaySoundMem(h, DX_PLAYTYPE_BACK); });
    EXPECT_LT(play, std::chrono::milliseconds(20));
    const int frames = rate / 2;
    const std::vector<std::int16_t> heard = mix(frames, 1024);
    // std::equal below walks the whole of `heard`, so the reference must be at least as long.
    ASSERT_GE(whole.size(), heard.size());
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole.begin())) << "the slowed play sounds different";
    // The 1 ms delay is still in force here, so this stop is timed against slowed reads too.
    EXPECT_LT(time_of([&] { StopSoundMem(h); }), std::chrono::milliseconds(20));
}

TEST_F(KitMusicStream, AGrowingFileIsHeardWholeAsItsEndArrives)
{
    // The title's music as a page streams it: its first seconds, then the rest.
    const std::string whole_file = file_text(game_media("bgm/title.mp3"));
    const std::vector<std::int16_t> whole = whole_decode(game_media("bgm/title.mp3"));
    const std::size_t head_bytes = 120000;  // about 6 s at 160 kbit/s
    ASSERT_GT(whole_file.size(), 4 * head_bytes);
    const std::string path = write_fixture("growing.mp3", whole_file.substr(0, head_bytes));
    bool growing = true;
    kit::detail::set_file_growing_check([&](const std::string& asked) { return growing && asked == path; });
    int h = LoadSoundMem(path.c_str());
    ASSERT_GT(h, 0);
    PlaySoundMem(h, DX_PLAYTYPE_BACK);
    // What the beginning holds, then silence while the rest is on its way: never the end.
    const std::vector<std::int16_t> first = mix(8 * rate, 1024);
    std::size_t heard = 0;
    while (heard < first.size() && first[heard] == whole[heard]) ++heard;
    EXPECT_GT(heard, std::size_t(2 * 4 * rate)) << "less than 4 s of the beginning heard";
    EXPECT_LT(heard, std::size_t(2 * 7 * rate)) << "more heard than the beginning holds";
    heard -= heard % 2;
    for (std::size_t i = heard; i < first.size(); ++i) ASSERT_EQ(first[i], 0) << "sample " << i;
    // The rest arrives: the play goes on from where it stood, sample for sample.
    write_fixture("growing.mp3", whole_file);
    growing = false;
    const std::vector<std::int16_t> then = mix(3 * rate, 1024);
    kit::detail::set_file_growing_check(nullptr);
    ASSERT_GE(whole.size(), heard + then.size());
    EXPECT_TRUE(std::equal(then.begin(), then.end(), whole.begin() + std::ptrdiff_t(heard)))
        << "the play did not go on where the beginning ended";
}
