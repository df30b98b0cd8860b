// Sound files to samples the mixer can play directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit::detail {

// Stereo 16-bit samples at the mixing rate, left and right interleaved.
struct pcm {
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

// A WAV file through SDL (the short effects, held decoded). False with
// `error` set when the file is unusable.
bool decode_sound_file(const std::string& path, pcm& out, std::string& error);
// Whether the file is a RIFF WAV; anything else is taken for MP3 and streamed.
bool is_wav_file(const std::string& path);

}  // namespace kit::detail
