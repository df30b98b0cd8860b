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

// Whether a sound file's bytes are a RIFF WAV; anything else is taken for MP3 and streamed.
bool is_wav(const std::vector<unsigned char>& bytes);

// A WAV file's bytes through SDL (the short effects, held decoded). False
// with `error` set when the file is unusable or outside what the mixer takes.
bool decode_wav(const std::vector<unsigned char>& file, pcm& out, std::string& error);

}  // namespace kit::detail
