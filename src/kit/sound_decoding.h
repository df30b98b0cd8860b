// Sound files to samples the mixer can play directly.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::detail {

// Stereo 16-bit samples at the mixing rate, left and right interleaved.
struct pcm {
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

// WAV through SDL, MP3 through libmpg123 (gapless: exact sample counts, so a
// loop joins without a gap). False with `error` set when the file is unusable;
// `cancel`, when set by another thread, stops a long decode early.
bool decode_sound_file(const std::string& path, pcm& out, std::string& error,
                       const std::atomic<bool>* cancel = nullptr);

}  // namespace kit::detail
