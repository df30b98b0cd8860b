// Decoding WAV and MP3 files into the mixer's format.
#include "kit/sound_decoding.h"

#include <SDL.h>
#include <mpg123.h>

#include <cstring>
#include <fstream>
#include <mutex>

#include "kit/kit_internal.h"

namespace kit::detail {
namespace {

// Any sample format, channel count and rate to stereo 16-bit at the mixing rate.
bool convert(const void* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate, pcm& out,
             std::string& error)
{
    // Input already in the mixer's format skips the converter, including MP3 output that is stereo
    // at the mixing rate. A trailing partial frame is dropped: 7 bytes keep one frame of 4.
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
    // Everything is put in at once, then flushed so that the converter also gives up the samples
    // it holds back at the end.
    bool ok = SDL_AudioStreamPut(stream, data, int(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    // The available amount is in bytes, two to a sample: 4000 bytes make 2000 samples, or 1000
    // frames.
    out.samples.resize(std::size_t(SDL_AudioStreamAvailable(stream)) / 2);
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
    // convert has copied what it needs by now, so SDL's buffer goes on success and failure alike.
    SDL_FreeWAV(data);
    return ok;
}

// Owns the decoder handle for decode_mp3, so that each of its returns closes and deletes it. The
// handle stays null when creating it failed, and then there is nothing to release.
struct mp3_reader {
    mpg123_handle* handle = nullptr;
    ~mp3_reader()
    {
        if (!handle) return;
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// Every rate libmpg123 knows, always as signed 16-bit: one format to convert from.
void accept_16_bit_output(mpg123_handle* handle)
{
    // Drops the formats accepted by default, so only those added below can come out.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}

bool decode_mp3(const std::string& path, pcm& out, std::string& error, const std::atomic<bool>* cancel)
{
    static std::once_flag library_ready;
    // Decodes may run on several threads; the first one here initialises the library and the
    // others wait for it.
    std::call_once(library_ready, [] { mpg123_init(); });
    int status = MPG123_OK;
    mp3_reader reader;
    reader.handle = mpg123_new(nullptr, &status);
    if (!reader.handle) {
        error = mpg123_plain_strerror(status);
        return false;
    }
    mpg123_param(reader.handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    accept_16_bit_output(reader.handle);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(reader.handle, path.c_str()) != MPG123_OK ||
        mpg123_getformat(reader.handle, &rate, &channels, &encoding) != MPG123_OK) {
        error = mpg123_strerror(reader.handle);
        return false;
    }
    std::vector<unsigned char> raw;
    unsigned char block[1 << 16];
    for (;;) {
        // Looked at once per block, so a cancelled decode stops after at most one more read. It
        // leaves `out` untouched, because convert fills that only at the end.
        if (cancel && cancel->load()) {
            error = "decoding stopped";
            return false;
        }
        std::size_t got = 0;
        status = mpg123_read(reader.handle, block, sizeof block, &got);
        // Appended before the status is checked, since the read that reports the end may carry the
        // last bytes.
        raw.insert(raw.end(), block, block + got);
        if (status == MPG123_DONE) break;
        // A new-format notice only announces the output format, so reading goes on.
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            error = mpg123_strerror(reader.handle);
            return false;
        }
    }
    // A file that opens but decodes to nothing is an error here, not a silent sound.
    if (raw.empty()) {
        error = "no MPEG audio in the file";
        return false;
    }
    // The whole track is converted in one go, from the rate and channel count mpg123_getformat
    // reported.
    return convert(raw.data(), raw.size(), AUDIO_S16SYS, channels, int(rate), out, error);
}

bool is_riff(const std::string& path)
{
    // Stays zero where the file is missing or too short, so the comparison fails and the file is
    // tried as MP3.
    char magic[4] = {};
    std::ifstream(path, std::ios::binary).read(magic, 4);
    return std::memcmp(magic, "RIFF", 4) == 0;
}

}  // namespace

bool decode_sound_file(const std::string& path, pcm& out, std::string& error, const std::atomic<bool>* cancel)
{
    // Only the MP3 path looks at `cancel`; a WAV decode runs to its end.
    return is_riff(path) ? decode_wav(path, out, error) : decode_mp3(path, out, error, cancel);
}

}  // namespace kit::detail
