/*
 * Writes samples as a 16-bit PCM WAV file: write_wav puts out a 44-byte header, then each sample
 * through to_pcm16. The sizes are computed up front, so the file is written straight through.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "params.h"
#include "synth.h"

namespace soundgen {
namespace {

// Writes the low byte first whatever the byte order of the machine, as WAV requires.
void put16(std::ofstream& out, std::uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

// Clamping first keeps loud samples from overflowing a short. Full scale is 32767 both ways.
short to_pcm16(float sample) { return static_cast<short>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)); }

void write_wav(const std::string& path, const std::vector<float>& samples, int channels)
{
    std::ofstream out(path, std::ios::binary);
    if (!out) throw SourceError(path + ": cannot write");
    // Samples of all channels are counted, two bytes each.
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes, so 44 becomes 36.
    put32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, sample_rate);
    put32(out, static_cast<std::uint32_t>(sample_rate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, data_bytes);
    for (float s : samples) put16(out, static_cast<std::uint16_t>(to_pcm16(s)));
}

}  // namespace soundgen
