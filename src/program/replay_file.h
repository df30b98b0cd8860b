// A player's replay file: who recorded it with what, the input of every frame
// run-length coded, and digests of the game's state along the way, so that a
// run that plays differently is caught where it parts. docs/replay-format.md
// describes the bytes for tool writers. Reading is a pure transform of bytes
// (a file, a download, a fuzzer), strict about every field.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What is held down during one frame, in the kit's terms.
struct frame_input {
    // As bits, so that a long script of one-frame steps stays small in memory.
    std::bitset<256> keys;  // by DirectInput key code
    std::bitset<32> pad;    // pad 1's buttons
    int hat = -1;           // hundredths of a degree clockwise from up; -1 centred
    int stick = 0;          // X axis, -1000..1000

    bool operator==(const frame_input&) const = default;
};

// Frames in a row with the same input.
struct input_run {
    std::int64_t frames = 0;  // at least 1
    frame_input input;

    bool operator==(const input_run&) const = default;
};

// The parts of the game's state a digest covers, each digested alone so that a
// differing run can say what differs.
enum class state_part : int { scenes, player_and_shots, world, random, count };
inline constexpr int state_part_count = static_cast<int>(state_part::count);
const char* state_part_name(state_part part);

struct state_digest {
    std::array<std::uint32_t, state_part_count> parts{};

    bool operator==(const state_digest&) const = default;
};

inline constexpr char replay_magic[8] = {'T', 'O', 'R', 'L', 'U', 'N', 'E', 'R'};
inline constexpr int replay_format_version = 1;
inline constexpr const char* replay_file_extension = ".torlune-replay";
// Limits that keep a hostile file from asking for much: ten hours of play, and
// at least a digest every minute.
inline constexpr std::int64_t replay_most_frames = 10LL * 60 * 60 * 60;
inline constexpr int replay_most_digest_interval = 60 * 60;
inline constexpr std::size_t replay_longest_version = 32;
inline constexpr int replay_highest_start_stage = 3;

struct replay_header {
    int format_version = replay_format_version;
    std::string game_version;        // "1.0.0"
    std::uint64_t rules_digest = 0;  // what decides play: the rules and the stage files
    std::uint32_t seed = 0;
    int start_stage = 0;  // 0 from the title; 1..3 from the stage select on that entry
    std::int64_t frames = 0;
    int digest_interval = 60;  // a digest after every this many frames, and after the last

    bool operator==(const replay_header&) const = default;
};

struct replay {
    replay_header header;
    std::vector<input_run> runs;        // their frames add up to header.frames
    std::vector<state_digest> digests;  // one per frame of replay_digest_frames, in order

    bool operator==(const replay&) const = default;
};

// The frames after which a digest is taken: every interval-th (interval - 1,
// 2 * interval - 1, ...) and the last, each once.
std::vector<std::int64_t> replay_digest_frames(std::int64_t frames, int interval);
bool is_digest_frame(std::int64_t frame, std::int64_t frames, int interval);

std::string encode_replay(const replay& run);
// The CRC-32 (as zlib's crc32) the file ends with, of all the bytes before it.
std::uint32_t replay_checksum(std::string_view bytes);

struct replay_read_result {
    replay run;
    std::string error;  // what is wrong and at which byte; empty when the file is good

    bool ok() const { return error.empty(); }
};
replay_read_result read_replay(std::string_view bytes);

// Whether the bytes start as a replay file does (else they may be an input script).
bool looks_like_replay(std::string_view bytes);

// The input of frame `frame` (0-based), from the runs; nothing held past the end.
class replay_input_cursor {
public:
    explicit replay_input_cursor(const std::vector<input_run>& runs) : runs_(runs) {}
    const frame_input& at(std::int64_t frame);

private:
    const std::vector<input_run>& runs_;
    std::size_t run_ = 0;
    std::int64_t run_start_ = 0;
    frame_input nothing_;
};

// The run's time as m:ss.cc from its frame count, at 60 frames a second.
std::string replay_time_text(std::int64_t frames);
