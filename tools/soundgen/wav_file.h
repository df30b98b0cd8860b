// 16-bit PCM WAV files at the synthesiser's rate.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

// `samples` holds `channels` interleaved channels in -1..1; values beyond are
// clamped so a stray overshoot can never wrap around.
void write_wav(const std::string& path, const std::vector<float>& samples, int channels);

// Rounds to 16 bits with the same clamping as write_wav.
short to_pcm16(float sample);

}  // namespace soundgen
