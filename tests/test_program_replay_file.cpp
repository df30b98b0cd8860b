#include <gtest/gtest.h>

#include <string>

#include "program/replay_check.h"
#include "program/replay_file.h"
#include "program/replay_recorder.h"
#include "program/rules_digest.h"
#include "services/input.h"

namespace {

// A short run with every kind of input the format carries.
replay sample_replay()
{
    replay run;
    run.header.game_version = "1.0.0";
    run.header.rules_digest = 0x0123456789abcdefull;
    run.header.seed = 77;
    run.header.start_stage = 1;
    run.header.digest_interval = 4;
    const frame_input none{};  // nothing held
    frame_input z, every;
    z.keys[key_code_z] = true;
    every.keys[key_code_x] = every.keys[key_code_right] = every.keys[57] = every.keys[1] = true;
    every.pad[3] = every.pad[31] = true;
    every.hat = 31500;
    every.stick = -1000;
    run.runs = {{3, none}, {200, z}, {7, every}, {1, none}};
    run.header.frames = 211;
    for (std::int64_t frame : replay_digest_frames(run.header.frames, run.header.digest_interval)) {
        state_digest digest;
        for (int part = 0; part < state_part_count; ++part) digest.parts[part] = std::uint32_t(frame * 4 + part);
        run.digests.push_back(digest);
    }
    return run;
}

// The bytes with `count` bytes at `at` replaced by `value` (lowest first) and the checksum made right again.
std::string patched(std::string bytes, std::size_t at, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = replay_checksum(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
    return bytes;
}

// Where the fields begin in the sample ("1.0.0" is five bytes); the runs: 3 frames of
// nothing at 39, 200 of Z at 41 (two length bytes), 7 of everything at 44 (its groups
// at 46: two other keys, the pad at 50, the hat at 54, the stick at 56), 1 of nothing at 58.
constexpr std::size_t format_at = 8, length_at = 10, version_at = 11, seed_at = 24, stage_at = 28, frames_at = 29,
                      interval_at = 33, run_count_at = 35, first_run_at = 39;

struct reader_case {
    const char* name;
    std::string bytes;
    const char* says;  // a part of the reason given
    std::size_t where;
};

}  // namespace

TEST(ProgramReplayFile, AWrittenReplayReadsBackTheSame)
{
    const replay run = sample_replay();
    replay_read_result read = read_replay(encode_replay(run));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.run, run);
    EXPECT_TRUE(looks_like_replay(encode_replay(run)));
    EXPECT_FALSE(looks_like_replay("1 Z\n"));
}

TEST(ProgramReplayFile, EveryCutIsRefusedSayingWhere)
{
    const std::string bytes = encode_replay(sample_replay());
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        replay_read_result read = read_replay(std::string_view(bytes).substr(0, size));
        ASSERT_FALSE(read.ok()) << "cut to " << size << " bytes";
        EXPECT_NE(read.error.find("cut short"), std::string::npos) << size << ": " << read.error;
        EXPECT_EQ(read.run, replay{});
    }
}

TEST(ProgramReplayFile, EveryFlippedByteIsRefused)
{
    const std::string bytes = encode_replay(sample_replay());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (int bit : {0, 7}) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            replay_read_result read = read_replay(flipped);
            EXPECT_FALSE(read.ok()) << "byte " << at << " bit " << bit;
            EXPECT_EQ(read.error.rfind("byte ", 0), 0u) << read.error;
        }
    }
}

TEST(ProgramReplayFile, EachFieldOutOfRangeIsRefusedAtItsByte)
{
    const std::string good = encode_replay(sample_replay());
    const std::size_t digests_at = good.size() - 4 - 4 * state_part_count * replay_digest_frames(211, 4).size();
    const reader_case cases[] = {
        {"not a replay", "1 Z\n2 X\nand more text to fill", "not a TORLUNE replay", 0},
        {"format version 2", patched(good, format_at, 2, 2), "format version 2", format_at},
        {"format version 0", patched(good, format_at, 0, 2), "format version 0", format_at},
        {"empty game version", patched(good, length_at, 0, 1), "length 0", length_at},
        {"game version of 33", patched(good, length_at, 33, 1), "length 33", length_at},
        {"odd game version", patched(good, version_at + 1, '/', 1), "characters", version_at},
        {"stage 4", patched(good, stage_at, 4, 1), "starting stage 4", stage_at},
        {"no frame", patched(good, frames_at, 0, 4), "frame count 0", frames_at},
        {"huge frame count", patched(good, frames_at, 0xffffffffu, 4), "frame count 4294967295", frames_at},
        {"just past ten hours", patched(good, frames_at, replay_most_frames + 1, 4), "ten hours", frames_at},
        {"digest interval 0", patched(good, interval_at, 0, 2), "digest interval 0", interval_at},
        {"digest interval 3601", patched(good, interval_at, 3601, 2), "digest interval 3601", interval_at},
        {"no run", patched(good, run_count_at, 0, 4), "run count 0", run_count_at},
        {"huge run count", patched(good, run_count_at, 0xffffffffu, 4), "run count 4294967295", run_count_at},
        {"fewer runs than written", patched(good, run_count_at, 3, 4), "runs last 210 frames", first_run_at + 19},
        {"run of no frame", patched(good, first_run_at, 0, 1), "run 1 lasts 0 frames", first_run_at},
        {"run longer than the count", patched(good, frames_at, 100, 4), "run 2 lasts 200", first_run_at + 2},
        {"same input twice", patched(good, first_run_at + 4, 0, 1), "run 2 holds the same input", first_run_at + 2},
        {"length with a needless byte", patched(good, first_run_at + 2, 0x0080, 2), "needless", first_run_at + 2},
        {"unknown input group", patched(good, first_run_at + 7, 0x1f, 1), "unknown or no input groups",
         first_run_at + 7},
        {"no input group", patched(good, first_run_at + 7, 0, 1), "unknown or no input groups", first_run_at + 7},
        {"no other key", patched(good, first_run_at + 8, 0, 1), "lists no key", first_run_at + 8},
        {"a named key among the others", patched(good, first_run_at + 9, key_code_z, 1), "has its own bit",
         first_run_at + 9},
        {"other keys out of order", patched(good, first_run_at + 9, 57, 1), "out of order", first_run_at + 10},
        {"pad group without buttons", patched(good, first_run_at + 11, 0, 4), "none is", first_run_at + 11},
        {"hat past 35999", patched(good, first_run_at + 15, 36000, 2), "above 35999", first_run_at + 15},
        {"stick of 0", patched(good, first_run_at + 17, 0, 2), "stick 0", first_run_at + 17},
        {"stick past 1000", patched(good, first_run_at + 17, 1001, 2), "stick 1001", first_run_at + 17},
        {"wrong checksum", good.substr(0, good.size() - 1) + char(good.back() ^ 1), "checksum", good.size() - 4},
        {"a byte more", good + "x", "more bytes follow", good.size()},
        {"cut in the digests", good.substr(0, digests_at + 5), "cut short in the digest after frame 3", digests_at + 4},
    };
    for (const reader_case& c : cases) {
        replay_read_result read = read_replay(c.bytes);
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
        EXPECT_EQ(read.error.rfind("byte " + std::to_string(c.where) + ": ", 0), 0u) << c.name << ": " << read.error;
    }
}

TEST(ProgramReplayFile, DigestsFallAfterEachIntervalAndTheLastFrame)
{
    EXPECT_EQ(replay_digest_frames(10, 4), (std::vector<std::int64_t>{3, 7, 9}));
    EXPECT_EQ(replay_digest_frames(8, 4), (std::vector<std::int64_t>{3, 7}));
    EXPECT_EQ(replay_digest_frames(1, 60), (std::vector<std::int64_t>{0}));
    for (std::int64_t frame = 0; frame < 10; ++frame)
        EXPECT_EQ(is_digest_frame(frame, 10, 4), frame == 3 || frame == 7 || frame == 9) << frame;
}

TEST(ProgramReplayFile, InputOfAnyFrameComesFromItsRun)
{
    const replay run = sample_replay();
    replay_input_cursor cursor(run.runs);
    EXPECT_EQ(cursor.at(2), frame_input{});
    EXPECT_TRUE(cursor.at(3).keys[key_code_z]);
    EXPECT_TRUE(cursor.at(202).keys[key_code_z]);
    EXPECT_EQ(cursor.at(203).hat, 31500);
    EXPECT_TRUE(cursor.at(5).keys[key_code_z]);  // back again
    EXPECT_EQ(cursor.at(210), frame_input{});
    EXPECT_EQ(cursor.at(5000), frame_input{});
}

TEST(ProgramReplayFile, AnotherVersionOrOtherRulesAreRefusedInWords)
{
    replay_header header = header_for_this_game("1.0.0", 5, 0);
    EXPECT_EQ(replay_refusal(header, "1.0.0"), "");
    EXPECT_EQ(replay_refusal(header, "1.0.1"),
              "recorded with TORLUNE 1.0.0; this is TORLUNE 1.0.1, which may play it otherwise");
    header.rules_digest ^= 1;
    EXPECT_NE(replay_refusal(header, "1.0.0").find("on other rules or other stage files; this is TORLUNE 1.0.0"),
              std::string::npos);
}

TEST(ProgramReplayFile, TheTimeReadsInMinutesSecondsAndHundredths)
{
    EXPECT_EQ(replay_time_text(0), "0:00.00");
    EXPECT_EQ(replay_time_text(12926), "3:35.43");
    EXPECT_EQ(replay_time_text(60 * 60 * 10), "10:00.00");
}
