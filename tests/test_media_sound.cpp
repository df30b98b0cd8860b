// The generated sound effects and music: formats, lengths, levels, and the
// seamless joins of the looping tracks.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "services/sound_effects.h"

namespace {

// Loads the game's audio from under TORLUNE_GAME_DIR and measures the samples themselves, not only
// the headers. Effects go through read_wav, a small RIFF parser, and music through decode_mp3,
// which wraps mpg123. Both hand back 16-bit interleaved samples beside an ok flag, which the
// parameterized tests assert before they measure samples. The tables of names and TrackCase rows
// feed those tests, and the table a track stands in decides which loop checks run on it.
std::string media(const std::string& name) { return std::string(TORLUNE_GAME_DIR) + "/media/" + name; }

// A file that cannot be opened gives an empty vector, which the callers' size checks then reject.
std::vector<unsigned char> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const unsigned char* p)
{
    // The top byte is widened before its shift: as a plain int, a byte of 128 or more would be
    // shifted into the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Wav {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<short> samples;
};

Wav read_wav(const std::string& path)
{
    Wav wav;
    auto bytes = file_bytes(path);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return wav;
    bool have_format = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = le32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        if (at + 8 + size > bytes.size()) return wav;
        if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16) {
            wav.format = le16(body);
            wav.channels = le16(body + 2);
            wav.rate = static_cast<int>(le32(body + 4));
            wav.bits = le16(body + 14);
            have_format = true;
        } else if (!std::memcmp(&bytes[at], "data", 4) && have_format) {
            for (std::uint32_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<short>(le16(body + i)));
            wav.ok = true;
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

struct Decoded {
    bool ok = false;
    long rate = 0;
    int channels = 0;
    std::vector<short> samples;  // interleaved
    // A frame is one sample per channel, so 88200 stereo samples are 44100 frames. Zero channels,
    // as after a failed open, give 0 instead of a division by zero.
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Decodes the whole file into memory. ok means that the decoder reached the end of the stream;
// after an error the samples read so far remain, but ok stays false.
Decoded decode_mp3(const std::string& path)
{
    Decoded out;
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) return out;
    // Gapless decoding trims the encoder's delay and padding, using the LAME tag; the bar and loop
    // checks count on exact lengths.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(mh);
    // With every other format cleared first, the decoder can only deliver 16-bit samples, which
    // lets the byte buffer be read as shorts.
    mpg123_format(mh, 44100, MPG123_STEREO | MPG123_MONO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
        std::vector<unsigned char> buffer(65536);
        for (;;) {
            size_t done = 0;
            int result = mpg123_read(mh, buffer.data(), buffer.size(), &done);
            const short* pcm = reinterpret_cast<const short*>(buffer.data());
            // done counts bytes, hence the halving. The data is appended before the result is
            // looked at, since the last read may bring samples too.
            out.samples.insert(out.samples.end(), pcm, pcm + done / 2);
            if (result == MPG123_NEW_FORMAT || result == MPG123_OK) continue;
            out.ok = result == MPG123_DONE;
            break;
        }
        int encoding = 0;
        mpg123_getformat(mh, &out.rate, &out.channels, &encoding);
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return out;
}

// Every effect's name, from its row's file: media/se/NAME.wav.
std::vector<std::string> effect_names()
{
    std::vector<std::string> names;
    for (const sound_effect& effect : sound_effects)
        names.push_back(std::filesystem::path(effect.file).stem().string());
    return names;
}
const std::vector<std::string> effects = effect_names();

class MediaSoundEffect : public ::testing::TestWithParam<std::string> {};

TEST_P(MediaSoundEffect, IsAShortLoudUnclippedWav)
{
    Wav wav = read_wav(media(std::string("se/") + GetParam() + ".wav"));
    ASSERT_TRUE(wav.ok) << GetParam();
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_TRUE(wav.channels == 1 || wav.channels == 2);
    const double seconds = static_cast<double>(wav.samples.size()) / wav.channels / wav.rate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.5);
    int peak = 0;
    double energy = 0.0;
    for (short s : wav.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        energy += static_cast<double>(s) * s;
    }
    EXPECT_LT(peak, 32000) << "too close to clipping";
    EXPECT_GT(peak, 8000) << "too quiet";
    EXPECT_GT(std::sqrt(energy / wav.samples.size()), 800.0) << "mostly silence";
    // Every sound fades out instead of stopping with a click.
    EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), 300);
}

INSTANTIATE_TEST_SUITE_P(Generated, MediaSoundEffect, ::testing::ValuesIn(effects),
                         [](const auto& info) { return info.param; });

// The energy of the difference of two sounds, sample by sample (the shorter
// one padded with silence), over the energy of both: 0 for the same sound, 1
// for sounds that have nothing in common, 2 for one the negative of the other.
double relative_difference(const std::vector<short>& a, const std::vector<short>& b)
{
    double difference = 0.0, energy = 0.0;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const double x = i < a.size() ? a[i] : 0.0, y = i < b.size() ? b[i] : 0.0;
        difference += (x - y) * (x - y);
        energy += x * x + y * y;
    }
    // Two silent or empty sounds count as the same, so a pair of unreadable files fails the
    // distinctness test.
    return energy > 0.0 ? difference / energy : 0.0;
}

TEST(MediaSoundEffects, AreDistinctFromEachOther)
{
    std::vector<std::vector<short>> all;
    for (const std::string& name : effects) all.push_back(read_wav(media("se/" + name + ".wav")).samples);
    // Different sounds share little: more than half their energy stays in the
    // difference (the closest pair keeps 94 %).
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b)
            EXPECT_GT(relative_difference(all[a], all[b]), 0.5) << effects[a] << " and " << effects[b];
}

// The loop points lie on bar lines too: 60.0 / 1.875 = 32 bars for the stage, 19.8 / 1.8 = 11 for
// the title. A bar of 0 marks a track that must stay out of looping_tracks, as the bar check
// divides by it.
struct TrackCase {
    const char* name;
    double min_seconds, max_seconds;
    double loop_seconds;  // where the game resumes the track; -1 for tracks played once
    double bar_seconds;   // the score's bar, which the whole length must fill exactly
};

// GoogleTest finds this by overload and shows the track's name in messages instead of the struct's
// raw bytes.
void PrintTo(const TrackCase& t, std::ostream* os) { *os << t.name; }

// Looping tracks: after an intro (title, stage) or from their start (boss).
const TrackCase title_track = {"title", 25.0, 120.0, 19.8, 1.8};
const TrackCase stage_track = {"stage", 75.0, 150.0, 60.0, 1.875};
const TrackCase boss_track = {"boss", 35.0, 90.0, 0.0, 1.6};
// Played once.
const TrackCase epilogue_track = {"epi", 60.0, 150.0, -1.0, 0.0};
const TrackCase game_over_track = {"gameover", 3.0, 8.0, -1.0, 0.0};
const TrackCase clear_track = {"clear", 2.5, 8.0, -1.0, 0.0};

const TrackCase tracks[] = {title_track, stage_track, boss_track, epilogue_track, game_over_track, clear_track};
const TrackCase looping_tracks[] = {title_track, stage_track, boss_track};
// Only tracks whose loop point lies at least 1024 frames in belong here, because the join test
// reads that far back from it.
const TrackCase tracks_with_intro[] = {title_track, stage_track};
const TrackCase tracks_looping_whole[] = {boss_track};

std::string track_name(const ::testing::TestParamInfo<TrackCase>& info) { return info.param.name; }

class MediaMusicTrack : public ::testing::TestWithParam<TrackCase> {};
class MediaLoopingTrack : public ::testing::TestWithParam<TrackCase> {};
class MediaTrackWithIntro : public ::testing::TestWithParam<TrackCase> {};
class MediaTrackLoopingWhole : public ::testing::TestWithParam<TrackCase> {};

TEST_P(MediaMusicTrack, DecodesToStereoOfTheRightLength)
{
    const TrackCase& t = GetParam();
    Decoded d = decode_mp3(media(std::string("bgm/") + t.name + ".mp3"));
    ASSERT_TRUE(d.ok) << t.name;
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, 2);
    const double seconds = static_cast<double>(d.frames()) / 44100.0;
    EXPECT_GT(seconds, t.min_seconds) << t.name;
    EXPECT_LT(seconds, t.max_seconds) << t.name;
    EXPECT_GT(seconds, t.loop_seconds + 5.0) << t.name << " must run well past its loop point";
    int peak = 0;
    for (short s : d.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 10000) << t.name << " is too quiet";
}

TEST_P(MediaMusicTrack, CarriesTheLameTagForGaplessDecoding)
{
    const TrackCase& t = GetParam();
    auto bytes = file_bytes(media(std::string("bgm/") + t.name + ".mp3"));
    ASSERT_GT(bytes.size(), 1024u);
    EXPECT_EQ(bytes[0], 0xff);
    EXPECT_EQ(bytes[1] & 0xe0, 0xe0) << "the file starts with a frame";
    std::string head(bytes.begin(), bytes.begin() + 512);
    EXPECT_TRUE(head.find("Info") != std::string::npos || head.find("Xing") != std::string::npos) << t.name;
    EXPECT_NE(head.find("LAME"), std::string::npos) << t.name;
}

TEST_P(MediaLoopingTrack, EndsOnABarLine)
{
    const TrackCase& t = GetParam();
    Decoded d = decode_mp3(media(std::string("bgm/") + t.name + ".mp3"));
    ASSERT_TRUE(d.ok);
    // Without the encoder's delay and padding trimmed the length would be off
    // by about a thousand samples.
    const double bars = static_cast<double>(d.frames()) / (t.bar_seconds * 44100.0);
    EXPECT_NEAR(bars, std::round(bars), 1e-6) << t.name << " lasts " << bars << " bars";
}

TEST_P(MediaTrackWithIntro, JoinsItsLoopPointWithoutAClick)
{
    const TrackCase& t = GetParam();
    Decoded d = decode_mp3(media(std::string("bgm/") + t.name + ".mp3"));
    ASSERT_TRUE(d.ok);
    const long loop = std::lround(t.loop_seconds * 44100.0);
    const long end = static_cast<long>(d.frames());
    // What plays just before the end must be what plays just before the loop
    // point, so jumping back continues the music as if it had not jumped.
    const long window = 1024;
    double difference = 0.0, energy = 1.0;
    int worst = 0;
    for (long i = 0; i < 2 * window; ++i) {
        int a = d.samples[static_cast<size_t>(2 * (end - window) + i)];
        int b = d.samples[static_cast<size_t>(2 * (loop - window) + i)];
        difference += static_cast<double>(a - b) * (a - b);
        energy += static_cast<double>(a) * a;
        if (i >= 2 * window - 64) worst = std::max(worst, std::abs(a - b));
    }
    EXPECT_LT(difference / energy, 0.02) << t.name;
    EXPECT_LT(worst, 1500) << t.name << ": the last samples differ from those before the loop point";
    EXPECT_GT(energy, 1e6 * window) << t.name << ": the join should be heard, not hidden in silence";
}

TEST_P(MediaTrackLoopingWhole, WrapsToItsStartWithoutAClick)
{
    const TrackCase& t = GetParam();
    Decoded d = decode_mp3(media(std::string("bgm/") + t.name + ".mp3"));
    ASSERT_TRUE(d.ok);
    const size_t n = d.samples.size();
    // Jumping from the last sample frame to the first must be no bigger a step than the music takes itself.
    int biggest_step = 0;
    for (size_t i = 2; i < n; ++i) biggest_step = std::max(biggest_step, std::abs(d.samples[i] - d.samples[i - 2]));
    for (size_t c = 0; c < 2; ++c) {
        int wrap = std::abs(d.samples[c] - d.samples[n - 2 + c]);
        EXPECT_LT(wrap, std::max(600, biggest_step / 4)) << t.name << " channel " << c;
    }
    double energy = 0.0;
    for (size_t i = n - 4096; i < n; ++i) energy += static_cast<double>(d.samples[i]) * d.samples[i];
    EXPECT_GT(energy / 4096, 1e5) << t.name << ": the join should be heard, not hidden in silence";
}

INSTANTIATE_TEST_SUITE_P(Generated, MediaMusicTrack, ::testing::ValuesIn(tracks), track_name);
INSTANTIATE_TEST_SUITE_P(Generated, MediaLoopingTrack, ::testing::ValuesIn(looping_tracks), track_name);
INSTANTIATE_TEST_SUITE_P(Generated, MediaTrackWithIntro, ::testing::ValuesIn(tracks_with_intro), track_name);
INSTANTIATE_TEST_SUITE_P(Generated, MediaTrackLoopingWhole, ::testing::ValuesIn(tracks_looping_whole), track_name);

}  // namespace
