#include "program/replay_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "services/input.h"

namespace {

// The keys the game reads, one bit each in a run's first byte, in this order.
constexpr int named_keys[] = {key_code_z,    key_code_x,    key_code_m,    key_code_up,
                              key_code_down, key_code_left, key_code_right};
constexpr int named_key_count = static_cast<int>(std::size(named_keys));
constexpr std::uint8_t more_follows = 0x80;

// What follows a run's first byte when its top bit is set, one bit each.
enum input_group : std::uint8_t {
    group_other_keys = 1,
    group_pad = 2,
    group_hat = 4,
    group_stick = 8,
};
constexpr std::uint8_t every_group = group_other_keys | group_pad | group_hat | group_stick;

constexpr int hat_highest = 35999;
constexpr int stick_lowest = -1000, stick_highest = 1000;

bool is_named_key(int code)
{
    return std::find(std::begin(named_keys), std::end(named_keys), code) != std::end(named_keys);
}

bool is_version_character(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '+' || c == '~';
}

std::uint32_t crc32_of(std::string_view bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class byte_writer {
public:
    void put(std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i) text.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
    void put_count(std::uint64_t value)
    {
        do {
            std::uint8_t low = value & 0x7f;
            value >>= 7;
            text.push_back(static_cast<char>(value ? low | 0x80 : low));
        } while (value);
    }
    std::string text;
};

// Reads fields in order; the first that is wrong stops the reading with its
// reason and the byte it starts at.
class byte_reader {
public:
    explicit byte_reader(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t at() const { return at_; }
    bool at_end() const { return at_ == bytes_.size(); }

    std::uint64_t take(int count, const std::string& what)
    {
        if (failed()) return 0;
        if (bytes_.size() - at_ < static_cast<std::size_t>(count)) {
            refuse_at(at_,
                      "the file is cut short in " + what + " (it ends at byte " + std::to_string(bytes_.size()) + ")");
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= std::uint64_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(count);
        return value;
    }

    // A count in 7-bit groups, lowest first, written in its fewest bytes.
    std::uint64_t take_count(const std::string& what)
    {
        const std::size_t start = at_;
        std::uint64_t value = 0;
        for (int shift = 0; !failed(); shift += 7) {
            if (shift > 28) {
                refuse_at(start, what + " is too long a number");
                return 0;
            }
            const auto byte = static_cast<std::uint8_t>(take(1, what));
            if (failed()) return 0;
            value |= std::uint64_t(byte & 0x7f) << shift;
            if (byte & 0x80) continue;
            if (byte == 0 && shift > 0) refuse_at(start, what + " is written with needless bytes");
            return value;
        }
        return 0;
    }

    std::string_view take_text(std::size_t count, const std::string& what)
    {
        if (failed()) return {};
        if (bytes_.size() - at_ < count) {
            refuse_at(at_,
                      "the file is cut short in " + what + " (it ends at byte " + std::to_string(bytes_.size()) + ")");
            return {};
        }
        std::string_view text = bytes_.substr(at_, count);
        at_ += count;
        return text;
    }

    void refuse_at(std::size_t where, const std::string& why)
    {
        if (failed()) return;
        error_ = "byte " + std::to_string(where) + ": " + why;
    }

    std::string_view before(std::size_t end) const { return bytes_.substr(0, end); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

std::string run_name(std::size_t index) { return "run " + std::to_string(index + 1); }

void write_input(byte_writer& out, const frame_input& input)
{
    std::uint8_t first = 0;
    for (int i = 0; i < named_key_count; ++i)
        if (input.keys[named_keys[i]]) first |= std::uint8_t(1u << i);
    std::vector<int> other_keys;
    for (int code = 0; code < 256; ++code)
        if (input.keys[code] && !is_named_key(code)) other_keys.push_back(code);
    std::uint32_t pad = 0;
    for (int button = 0; button < 32; ++button)
        if (input.pad[button]) pad |= 1u << button;
    std::uint8_t groups = (other_keys.empty() ? 0 : group_other_keys) | (pad ? group_pad : 0) |
                          (input.hat >= 0 ? group_hat : 0) | (input.stick != 0 ? group_stick : 0);
    out.put(groups ? first | more_follows : first, 1);
    if (!groups) return;
    out.put(groups, 1);
    if (groups & group_other_keys) {
        out.put(other_keys.size(), 1);
        for (int code : other_keys) out.put(static_cast<std::uint64_t>(code), 1);
    }
    if (groups & group_pad) out.put(pad, 4);
    if (groups & group_hat) out.put(static_cast<std::uint64_t>(input.hat), 2);
    if (groups & group_stick) out.put(static_cast<std::uint16_t>(static_cast<std::int16_t>(input.stick)), 2);
}

void read_other_keys(byte_reader& in, const std::string& what, frame_input& input)
{
    const std::size_t start = in.at();
    const auto count = static_cast<int>(in.take(1, what));
    if (!in.failed() && count == 0) in.refuse_at(start, what + " lists no key");
    int last = -1;
    for (int i = 0; i < count && !in.failed(); ++i) {
        const std::size_t key_at = in.at();
        const auto code = static_cast<int>(in.take(1, what));
        if (in.failed()) return;
        if (is_named_key(code))
            in.refuse_at(key_at, what + " lists key " + std::to_string(code) + ", which has its own bit");
        else if (code <= last) in.refuse_at(key_at, what + " lists key " + std::to_string(code) + " out of order");
        input.keys[code] = true;
        last = code;
    }
}

void read_groups(byte_reader& in, const std::string& what, frame_input& input)
{
    const std::size_t groups_at = in.at();
    const auto groups = static_cast<std::uint8_t>(in.take(1, what));
    if (in.failed()) return;
    if (groups == 0 || (groups & ~every_group)) {
        in.refuse_at(groups_at, what + " names unknown or no input groups (" + std::to_string(groups) + ")");
        return;
    }
    if (groups & group_other_keys) read_other_keys(in, what + "'s other keys", input);
    if (groups & group_pad) {
        const std::size_t pad_at = in.at();
        const auto pad = static_cast<std::uint32_t>(in.take(4, what + "'s pad buttons"));
        if (!in.failed() && pad == 0) in.refuse_at(pad_at, what + " says pad buttons are down but none is");
        for (int button = 0; button < 32; ++button) input.pad[button] = (pad >> button) & 1u;
    }
    if (groups & group_hat) {
        const std::size_t hat_at = in.at();
        input.hat = static_cast<int>(in.take(2, what + "'s hat"));
        if (!in.failed() && input.hat > hat_highest)
            in.refuse_at(hat_at, what + "'s hat " + std::to_string(input.hat) + " is above 35999");
    }
    if (groups & group_stick) {
        const std::size_t stick_at = in.at();
        input.stick = static_cast<std::int16_t>(in.take(2, what + "'s stick"));
        if (!in.failed() && (input.stick == 0 || input.stick < stick_lowest || input.stick > stick_highest))
            in.refuse_at(stick_at, what + "'s stick " + std::to_string(input.stick) +
                                       " is not a value from -1000 to 1000 other than 0");
    }
}

frame_input read_input(byte_reader& in, const std::string& what)
{
    frame_input input;
    const auto first = static_cast<std::uint8_t>(in.take(1, what));
    for (int i = 0; i < named_key_count; ++i) input.keys[named_keys[i]] = (first >> i) & 1u;
    if (!in.failed() && (first & more_follows)) read_groups(in, what, input);
    return input;
}

void read_header(byte_reader& in, replay_header& header)
{
    const std::string_view magic = in.take_text(sizeof replay_magic, "the name of the format");
    if (in.failed()) return;
    if (std::memcmp(magic.data(), replay_magic, sizeof replay_magic) != 0) {
        in.refuse_at(0, "this is not a TORLUNE replay (it does not begin with TORLUNER)");
        return;
    }
    const std::size_t version_at = in.at();
    header.format_version = static_cast<int>(in.take(2, "the format version"));
    if (!in.failed() && header.format_version != replay_format_version)
        in.refuse_at(version_at, "format version " + std::to_string(header.format_version) +
                                     " is not one this TORLUNE reads (it reads version " +
                                     std::to_string(replay_format_version) + ")");
    const std::size_t length_at = in.at();
    const auto length = static_cast<std::size_t>(in.take(1, "the game version's length"));
    if (!in.failed() && (length == 0 || length > replay_longest_version))
        in.refuse_at(length_at, "the game version's length " + std::to_string(length) + " is not 1 to 32");
    const std::size_t text_at = in.at();
    header.game_version = std::string(in.take_text(length, "the game version"));
    if (!in.failed() && !std::all_of(header.game_version.begin(), header.game_version.end(), is_version_character))
        in.refuse_at(text_at, "the game version holds characters a version never has");
    header.rules_digest = in.take(8, "the digest of the rules");
    header.seed = static_cast<std::uint32_t>(in.take(4, "the seed"));
    const std::size_t stage_at = in.at();
    header.start_stage = static_cast<int>(in.take(1, "the starting stage"));
    if (!in.failed() && header.start_stage > replay_highest_start_stage)
        in.refuse_at(stage_at, "the starting stage " + std::to_string(header.start_stage) + " is not 0 to 3");
    const std::size_t frames_at = in.at();
    header.frames = static_cast<std::int64_t>(in.take(4, "the frame count"));
    if (!in.failed() && (header.frames < 1 || header.frames > replay_most_frames))
        in.refuse_at(frames_at, "the frame count " + std::to_string(header.frames) + " is not 1 to " +
                                    std::to_string(replay_most_frames) + " (ten hours)");
    const std::size_t interval_at = in.at();
    header.digest_interval = static_cast<int>(in.take(2, "the digest interval"));
    if (!in.failed() && (header.digest_interval < 1 || header.digest_interval > replay_most_digest_interval))
        in.refuse_at(interval_at,
                     "the digest interval " + std::to_string(header.digest_interval) + " is not 1 to 3600 frames");
}

void read_runs(byte_reader& in, std::int64_t frames, std::vector<input_run>& runs)
{
    const std::size_t count_at = in.at();
    const auto count = static_cast<std::int64_t>(in.take(4, "the run count"));
    if (in.failed()) return;
    if (count < 1 || count > frames) {
        in.refuse_at(count_at, "the run count " + std::to_string(count) + " is not 1 to the frame count " +
                                   std::to_string(frames));
        return;
    }
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < count && !in.failed(); ++i) {
        const std::string what = run_name(static_cast<std::size_t>(i));
        const std::size_t run_at = in.at();
        input_run run;
        run.frames = static_cast<std::int64_t>(in.take_count(what + "'s length"));
        if (in.failed()) return;
        if (run.frames < 1 || run.frames > frames - total) {
            in.refuse_at(run_at, what + " lasts " + std::to_string(run.frames) + " frames, past the " +
                                     std::to_string(frames) + " the header gives");
            return;
        }
        run.input = read_input(in, what);
        if (!in.failed() && !runs.empty() && runs.back().input == run.input)
            in.refuse_at(run_at, what + " holds the same input as the run before it");
        total += run.frames;
        runs.push_back(run);
    }
    if (!in.failed() && total != frames)
        in.refuse_at(in.at(), "the runs last " + std::to_string(total) + " frames, not the " + std::to_string(frames) +
                                  " the header gives");
}

void read_digests(byte_reader& in, const replay_header& header, std::vector<state_digest>& digests)
{
    const std::vector<std::int64_t> frames = replay_digest_frames(header.frames, header.digest_interval);
    for (std::int64_t frame : frames) {
        state_digest digest;
        for (std::uint32_t& part : digest.parts)
            part = static_cast<std::uint32_t>(in.take(4, "the digest after frame " + std::to_string(frame)));
        if (in.failed()) return;
        digests.push_back(digest);
    }
}

}  // namespace

const char* state_part_name(state_part part)
{
    switch (part) {
    case state_part::scenes: return "the scenes (scene, pages, progress, parts, music, fades)";
    case state_part::player_and_shots: return "the player and its shots";
    case state_part::world: return "the world (enemies, items, their shots, the stage)";
    case state_part::random: return "the random generator";
    case state_part::count: break;
    }
    return "?";
}

std::vector<std::int64_t> replay_digest_frames(std::int64_t frames, int interval)
{
    std::vector<std::int64_t> list;
    if (frames < 1 || interval < 1) return list;
    for (std::int64_t frame = interval - 1; frame < frames - 1; frame += interval) list.push_back(frame);
    list.push_back(frames - 1);
    return list;
}

bool is_digest_frame(std::int64_t frame, std::int64_t frames, int interval)
{
    return frame == frames - 1 || (frame >= 0 && frame < frames && (frame + 1) % interval == 0);
}

std::string encode_replay(const replay& run)
{
    const replay_header& h = run.header;
    byte_writer out;
    out.text.append(replay_magic, sizeof replay_magic);
    out.put(static_cast<std::uint64_t>(h.format_version), 2);
    out.put(h.game_version.size(), 1);
    out.text += h.game_version;
    out.put(h.rules_digest, 8);
    out.put(h.seed, 4);
    out.put(static_cast<std::uint64_t>(h.start_stage), 1);
    out.put(static_cast<std::uint64_t>(h.frames), 4);
    out.put(static_cast<std::uint64_t>(h.digest_interval), 2);
    out.put(run.runs.size(), 4);
    for (const input_run& r : run.runs) {
        out.put_count(static_cast<std::uint64_t>(r.frames));
        write_input(out, r.input);
    }
    for (const state_digest& digest : run.digests)
        for (std::uint32_t part : digest.parts) out.put(part, 4);
    out.put(crc32_of(out.text), 4);
    return out.text;
}

replay_read_result read_replay(std::string_view bytes)
{
    replay_read_result result;
    byte_reader in(bytes);
    read_header(in, result.run.header);
    if (!in.failed()) read_runs(in, result.run.header.frames, result.run.runs);
    if (!in.failed()) read_digests(in, result.run.header, result.run.digests);
    const std::size_t checksum_at = in.at();
    const auto checksum = static_cast<std::uint32_t>(in.take(4, "the checksum"));
    if (!in.failed() && checksum != crc32_of(in.before(checksum_at)))
        in.refuse_at(checksum_at, "the checksum does not match the bytes before it: the file was changed or damaged");
    if (!in.failed() && !in.at_end()) in.refuse_at(in.at(), "more bytes follow the end of the replay");
    if (in.failed()) {
        result.run = replay{};
        result.error = in.error();
    }
    return result;
}

std::uint32_t replay_checksum(std::string_view bytes) { return crc32_of(bytes); }

bool looks_like_replay(std::string_view bytes)
{
    return bytes.size() >= sizeof replay_magic && std::memcmp(bytes.data(), replay_magic, sizeof replay_magic) == 0;
}

const frame_input& replay_input_cursor::at(std::int64_t frame)
{
    if (frame < run_start_) {
        run_ = 0;
        run_start_ = 0;
    }
    while (run_ < runs_.size() && frame >= run_start_ + runs_[run_].frames) run_start_ += runs_[run_++].frames;
    return run_ < runs_.size() && frame >= 0 ? runs_[run_].input : nothing_;
}

std::string replay_time_text(std::int64_t frames)
{
    const std::int64_t hundredths = frames * 100 / 60;
    const std::int64_t seconds = hundredths / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(hundredths % 100));
    return text;
}
