// Decoding WAV files whole into the mixer's format.
#include "kit/sound/sound_decoding.h"

#include <SDL.h>

#include <cstring>
#include <fstream>

#include "kit/kit_internal.h"

namespace kit::detail {
namespace {

// Any sample format, channel count and rate to stereo 16-bit at the mixing rate.
bool convert(const void* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate, pcm& out,
             std::string& error)
{
    // Samples already in the mixer's format are copied as they are. The division rounds down to
    // whole stereo frames of 4 bytes: 10 bytes give 4 samples, and 8 bytes are copied.
    if (format == AUDIO_S16SYS && channels == 2 && rate == mix_rate) {
        out.samples.resize(bytes / 4 * 2);
        std::memcpy(out.samples.data(), data, out.samples.size() * 2);
        return true;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_S16SYS, 2, mix_rate);
    if (!stream) {
        error = std::string("unsupported sample format: ") + SDL_GetError();
        return false;
    }
    // The flush brings out the tail the converter holds back while waiting for more input; without
    // it the sound's end would be missing.
    bool ok = SDL_AudioStreamPut(stream, data, int(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    out.samples.resize(std::size_t(SDL_AudioStreamAvailable(stream)) / 2);
    // An empty result has nothing to fetch and still counts as success.
    if (ok && !out.samples.empty())
        ok = SDL_AudioStreamGet(stream, out.samples.data(), int(out.samples.size() * 2)) == int(out.samples.size() * 2);
    SDL_FreeAudioStream(stream);
    if (!ok) error = std::string("cannot convert the samples: ") + SDL_GetError();
    return ok;
}

bool decode_wav(const std::string& path, pcm& out, std::string& error)
{
    SDL_AudioSpec wav_format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav_format, &data, &bytes)) {
        error = SDL_GetError();
        return false;
    }
    bool ok = convert(data, bytes, wav_format.format, wav_format.channels, wav_format.freq, out, error);
    // SDL owns this buffer and convert has taken its own copy, so it is freed whether or not the
    // conversion worked.
    SDL_FreeWAV(data);
    return ok;
}

}  // namespace

bool is_wav_file(const std::string& path)
{
    // Zeroed so that a missing file, or one under four bytes, compares unequal and is reported as
    // not WAV.
    char magic[4] = {};
    std::ifstream(path, std::ios::binary).read(magic, 4);
    return std::memcmp(magic, "RIFF", 4) == 0;
}

bool decode_sound_file(const std::string& path, pcm& out, std::string& error) { return decode_wav(path, out, error); }

}  // namespace kit::detail
