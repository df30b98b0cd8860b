#include "program/replay_check.h"

#include "program/state_digest.h"

#include <algorithm>

void replay_check::after_frame(std::int64_t frame)
{
    const replay_header& h = run_.header;
    if (!is_digest_frame(frame, h.frames, h.digest_interval)) return;
    const std::size_t index = next_digest_++;
    if (differs() || index >= run_.digests.size()) return;
    const state_digest found = digest_game_state();
    if (found == run_.digests[index]) {
        ++matched_;
        return;
    }
    first_differing_frame_ = frame;
    expected_ = run_.digests[index];
    found_ = found;
}

void replay_check::restart()
{
    first_differing_frame_ = -1;
    matched_ = 0;
    next_digest_ = 0;
}

std::string replay_check::what_differs() const
{
    std::string parts;
    if (!differs()) return parts;
    for (int part = 0; part < state_part_count; ++part) {
        if (expected_.parts[part] == found_.parts[part]) continue;
        if (!parts.empty()) parts += "; ";
        parts += state_part_name(static_cast<state_part>(part));
    }
    return parts;
}

bool replay_check::all_matched(std::int64_t frames_played) const
{
    return !differs() && frames_played == run_.header.frames &&
           matched_ == static_cast<std::int64_t>(run_.digests.size());
}

std::string replay_check::report(const std::string& name, std::int64_t frames_played) const
{
    const std::int64_t frames = run_.header.frames;
    if (differs()) {
        const std::int64_t frame = first_differing_frame_;
        const std::int64_t alike = frame - std::min<std::int64_t>(frame + 1, run_.header.digest_interval);
        return name + ": DIFFERS after frame " + std::to_string(frame) + " (" + replay_time_text(frame + 1) +
               "), where the recorded state digest does not match; alike after frame " + std::to_string(alike) +
               ". What differs: " + what_differs();
    }
    if (!all_matched(frames_played))
        return name + ": DIFFERS: played " + std::to_string(frames_played) + " of its " + std::to_string(frames) +
               " frames";
    return name + ": verified: " + std::to_string(frames) + " frames (" + replay_time_text(frames) + "), all " +
           std::to_string(run_.digests.size()) + " digests match";
}
