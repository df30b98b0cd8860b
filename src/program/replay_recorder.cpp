#include "program/replay_recorder.h"

#include <algorithm>

#include "program/rules_digest.h"
#include "program/state_digest.h"
#include "services/input.h"

replay_recorder::replay_recorder(replay_header header) { run_.header = std::move(header); }

void replay_recorder::add_frame(const frame_input& input)
{
    if (!run_.runs.empty() && run_.runs.back().input == input) ++run_.runs.back().frames;
    else run_.runs.push_back(input_run{1, input});
    last_digest_ = digest_game_state();
    if ((frames_ + 1) % run_.header.digest_interval == 0) run_.digests.push_back(last_digest_);
    ++frames_;
}

std::optional<replay> replay_recorder::finished() const
{
    if (frames_ == 0) return std::nullopt;
    replay run = run_;
    run.header.frames = frames_;
    // The last frame's digest closes the list, once, even where an interval ends there.
    if (frames_ % run.header.digest_interval == 0) run.digests.pop_back();
    run.digests.push_back(last_digest_);
    return run;
}

replay_header header_for_this_game(const std::string& version, std::uint32_t seed, int start_stage)
{
    replay_header header;
    header.game_version = version;
    header.rules_digest = rules_digest();
    header.seed = seed;
    header.start_stage = start_stage;
    return header;
}

frame_input input_sampled_this_frame()
{
    frame_input input;
    for (int code = 0; code < 256; ++code) input.keys[code] = key_down[code] != 0;
    for (int button = 0; button < 32; ++button) input.pad[button] = pad_down[button] != 0;
    input.hat = hat_from_directions(pov_down);
    input.stick = std::clamp(stick_x, -1000, 1000);
    return input;
}

int hat_from_directions(const unsigned char directions[4])
{
    // Indexed by the four flags as bits: up 1, right 2, down 4, left 8.
    constexpr int hat_of_bits[16] = {-1, 0, 9000, 4500, 18000, -1, 13500, -1, 27000, 31500, -1, -1, 22500, -1, -1, -1};
    const int bits = (directions[hat_up] ? 1 : 0) | (directions[hat_right] ? 2 : 0) | (directions[hat_down] ? 4 : 0) |
                     (directions[hat_left] ? 8 : 0);
    return hat_of_bits[bits];
}

std::string replay_refusal(const replay_header& header, const std::string& version)
{
    const std::string here = "this is TORLUNE " + version;
    if (header.game_version != version)
        return "recorded with TORLUNE " + header.game_version + "; " + here + ", which may play it otherwise";
    if (header.rules_digest != rules_digest())
        return "recorded with TORLUNE " + header.game_version + " on other rules or other stage files; " + here +
               " with its own, which would play it otherwise";
    return "";
}
