// MP3 streaming through libmpg123, always asked for stereo 16-bit at the
// mixing rate so the mixer adds its output as it comes. The file is opened
// as every file from outside is (kit::read_file) and read through SDL by the
// reader below.
#include "kit/sound/sound_stream.h"

#include <mpg123.h>
#include <cstdio>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "kit/core/media_waiting.h"
#include "kit/kit_internal.h"
#include "kit/platform/file_open.h"

namespace kit::detail {
namespace {

std::atomic<long long> read_delay_microseconds{0};

// Of a growing file the decoder reads at most a frame at a time (under 1.5 KB
// up to 320 kbit/s) and never within this of its present end, so it never
// takes that end for the file's.
constexpr Sint64 growing_margin_bytes = 16384;
constexpr int growing_read_frames = 1152;

void start_library()
{
    static std::once_flag ready;
    // Streams are opened both by the feeder thread and by check_sound_stream when a sound is
    // loaded, so call_once lets one caller initialise the library while another waits.
    std::call_once(ready, [] { mpg123_init(); });
}

mpg123_ssize_t read_file(void* file, void* buffer, std::size_t bytes)
{
    if (const long long delay = read_delay_microseconds.load(std::memory_order_relaxed); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    return mpg123_ssize_t(SDL_RWread(static_cast<SDL_RWops*>(file), buffer, 1, bytes));
}

off_t seek_file(void* file, off_t offset, int whence)
{
    // SEEK_SET, SEEK_CUR and SEEK_END are SDL's RW_SEEK_* by value.
    const Sint64 reached = SDL_RWseek(static_cast<SDL_RWops*>(file), Sint64(offset), whence);
    return reached < 0 ? off_t(-1) : off_t(reached);
}

}  // namespace

void set_sound_read_delay(std::chrono::microseconds delay) { read_delay_microseconds = delay.count(); }

std::unique_ptr<sound_stream> sound_stream::open(const std::string& path, std::string& error)
{
    start_library();
    int status = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &status);
    if (!handle) {
        error = mpg123_plain_strerror(status);
        return nullptr;
    }
    std::uint64_t size = 0;
    std::FILE* opened = open_file(path, file_kind::music, size, error);
    SDL_RWops* file = opened ? SDL_RWFromFP(opened, SDL_TRUE) : nullptr;
    if (!file) {
        if (opened) {
            std::fclose(opened);
            error = std::string("cannot be read: ") + SDL_GetError();
        }
        mpg123_delete(handle);
        return nullptr;
    }
    std::unique_ptr<sound_stream> stream(new sound_stream(handle, file, path));
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // A growing file's present end is not its end: the decoder does not look for a tag there.
    if (media_growing(path)) mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_NO_PEEK_END, 0.0);
    // Any file's rate and channels come out as the mixer's: libmpg123 resamples and doubles mono.
    mpg123_format_none(handle);
    mpg123_format(handle, mix_rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_replace_reader_handle(handle, read_file, seek_file, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle, file) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) {
        error = mpg123_strerror(handle);
        return nullptr;
    }
    if (rate != mix_rate || channels != 2 || encoding != MPG123_ENC_SIGNED_16) {
        error = "cannot play its sample format";
        return nullptr;
    }
    return stream;
}

sound_stream::~sound_stream()
{
    mpg123_close(handle_);
    mpg123_delete(handle_);
    SDL_RWclose(file_);
}

bool sound_stream::far_from_end()
{
    const Sint64 size = SDL_RWsize(file_), at = SDL_RWtell(file_);
    return size >= 0 && at >= 0 && size - at >= growing_margin_bytes;
}

int sound_stream::read(std::int16_t* out, int frames, std::string& error)
{
    const std::size_t wanted = std::size_t(frames) * 4;
    std::size_t filled = 0;
    const bool growing = media_growing(path_);
    waiting_ = false;
    while (filled < wanted) {
        std::size_t asked = wanted - filled;
        if (growing) {
            if (!far_from_end()) {
                waiting_ = true;
                break;
            }
            asked = std::min<std::size_t>(asked, growing_read_frames * 4);
        }
        std::size_t got = 0;
        const int status = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out) + filled, asked, &got);
        filled += got;
        if (status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            error = mpg123_strerror(handle_);
            return -1;
        }
        if (got == 0 && status == MPG123_OK) break;  // never spin on a stream that gives nothing
    }
    return int(filled / 4);
}

bool sound_stream::seek(long long frame, std::string& error)
{
    const off_t reached = mpg123_seek(handle_, off_t(frame), SEEK_SET);
    // Landing on another frame counts as failure too, since decode_ahead goes on counting its
    // position from the frame it asked for.
    if (reached < 0 || reached != off_t(frame)) {
        error = reached < 0 ? mpg123_strerror(handle_) : "cannot reach the loop position";
        return false;
    }
    return true;
}

bool check_sound_stream(const std::string& path, std::string& error)
{
    // This stream serves the check alone and closes on return; a play opens its own.
    std::unique_ptr<sound_stream> stream = sound_stream::open(path, error);
    if (!stream) return false;
    std::int16_t first[2 * 1152];
    const int got = stream->read(first, 1152, error);
    if (got < 0) return false;
    // A file can open without error and still decode to nothing.
    if (got == 0) {
        error = "no MPEG audio in the file";
        return false;
    }
    return true;
}

}  // namespace kit::detail
