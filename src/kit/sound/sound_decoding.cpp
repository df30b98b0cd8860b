// Decoding WAV files whole into the mixer's format. A file's rate, channels
// and sample format are checked against what the mixer can take before any
// conversion is set up, and its length once converted before it is made.
#include "kit/sound/sound_decoding.h"

#include <SDL.h>

#include <cstring>
#include <new>

#include "kit/kit_internal.h"

namespace kit::detail {
namespace {

// What a WAV sound may be to be mixed: 8 000 to 96 000 frames a second, mono
// or stereo, 8-, 16- or 32-bit integer or 32-bit float samples, at most five
// minutes once at the mixing rate (longer sounds are streamed as music).
constexpr int lowest_rate = 8000, highest_rate = 96000;
constexpr int most_channels = 2;
constexpr std::int64_t most_mixed_frames = std::int64_t(5) * 60 * mix_rate;

bool sample_format_known(SDL_AudioFormat format)
{
    switch (format) {
    case AUDIO_U8:
    case AUDIO_S8:
    case AUDIO_S16LSB:
    case AUDIO_S16MSB:
    case AUDIO_S32LSB:
    case AUDIO_S32MSB:
    case AUDIO_F32LSB:
    case AUDIO_F32MSB: return true;
    default: return false;
    }
}

// The reason the samples cannot be mixed, or "".
std::string unmixable(const SDL_AudioSpec& layout, std::size_t bytes)
{
    if (layout.freq < lowest_rate || layout.freq > highest_rate)
        return std::to_string(layout.freq) + " frames a second, outside the " + std::to_string(lowest_rate) + " to " +
               std::to_string(highest_rate) + " the game mixes";
    if (layout.channels < 1 || layout.channels > most_channels)
        return std::to_string(layout.channels) + " channels, where the game mixes mono or stereo";
    if (!sample_format_known(layout.format)) return "a sample format the game does not mix";
    const std::int64_t frame_bytes = std::int64_t(layout.channels) * SDL_AUDIO_BITSIZE(layout.format) / 8;
    const std::int64_t frames = std::int64_t(bytes) / frame_bytes;
    if (frames == 0) return "its data holds no samples";
    if (frames * mix_rate / layout.freq > most_mixed_frames) return "longer than the five minutes a sound may last";
    return "";
}

// Any accepted sample format, channel count and rate to stereo 16-bit at the mixing rate.
bool convert(const void* data, std::size_t bytes, const SDL_AudioSpec& layout, pcm& out, std::string& error)
{
    if (layout.format == AUDIO_S16SYS && layout.channels == 2 && layout.freq == mix_rate) {
        out.samples.resize(bytes / 4 * 2);
        std::memcpy(out.samples.data(), data, out.samples.size() * 2);
        return true;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(layout.format, layout.channels, layout.freq, AUDIO_S16SYS, 2, mix_rate);
    if (!stream) {
        error = std::string("unsupported sample format: ") + SDL_GetError();
        return false;
    }
    bool ok = SDL_AudioStreamPut(stream, data, int(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    out.samples.resize(std::size_t(SDL_AudioStreamAvailable(stream)) / 2);
    if (ok && !out.samples.empty())
        ok = SDL_AudioStreamGet(stream, out.samples.data(), int(out.samples.size() * 2)) == int(out.samples.size() * 2);
    SDL_FreeAudioStream(stream);
    if (!ok) error = std::string("cannot convert the samples: ") + SDL_GetError();
    return ok;
}

std::uint32_t little32(const unsigned char* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// SDL makes the data chunk's buffer as large as the chunk says before reading
// it: a chunk claiming 4 GB in a small file is cut to what the file holds.
void hold_data_to_the_file(std::vector<unsigned char>& bytes)
{
    std::size_t at = 12;  // after "RIFF", its length and "WAVE"
    while (at + 8 <= bytes.size()) {
        const std::size_t left = bytes.size() - at - 8;
        const std::uint32_t length = little32(bytes.data() + at + 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (length > left)
                for (int i = 0; i < 4; ++i) bytes[at + 4 + std::size_t(i)] = std::uint8_t(left >> (8 * i));
            return;
        }
        if (length > left) return;
        at += 8 + length + (length & 1);  // chunks are padded to an even length
    }
}

}  // namespace

bool is_wav(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
}

bool decode_wav(const std::vector<unsigned char>& file, pcm& out, std::string& error)
{
    std::vector<unsigned char> bytes = file;
    hold_data_to_the_file(bytes);
    SDL_AudioSpec layout;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &layout, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    error = unmixable(layout, length);
    bool ok = error.empty();
    try {
        ok = ok && convert(data, length, layout, out, error);
    } catch (const std::bad_alloc&) {
        ok = false;
        error = "no memory for its samples";
    }
    SDL_FreeWAV(data);
    return ok;
}

}  // namespace kit::detail
