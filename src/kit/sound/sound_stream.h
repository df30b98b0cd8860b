// MP3 files read as they play: only a decoder's worth of memory per play, and
// a jump back to any frame for loops. Only the mixer's feeder thread reads
// them while they play (see mixer.cpp), so a slow disk never holds up the sound.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

struct mpg123_handle_struct;
struct SDL_RWops;

namespace kit::detail {

class sound_stream {
public:
    // The file's decoder, placed at its first frame; nullptr with `error` set
    // when the file holds no MPEG audio it can play.
    static std::unique_ptr<sound_stream> open(const std::string& path, std::string& error);
    ~sound_stream();
    sound_stream(const sound_stream&) = delete;
    sound_stream& operator=(const sound_stream&) = delete;

    // Up to `frames` stereo 16-bit frames at the mixing rate into `out`; 0 at
    // the end of the file, -1 with `error` set when the file breaks off. Of a
    // file still growing (a page streaming it) only what stands well before
    // its present end is read: fewer frames, or 0 with waiting() true.
    int read(std::int16_t* out, int frames, std::string& error);
    // The last read stopped short of the file's end, which is on its way.
    bool waiting() const { return waiting_; }
    // Goes to `frame` counted from the start, sample-exactly (the encoder's
    // delay and padding are not counted, so loops join without a gap).
    bool seek(long long frame, std::string& error);

private:
    sound_stream(mpg123_handle_struct* handle, SDL_RWops* file, std::string path)
        : handle_(handle), file_(file), path_(std::move(path))
    {
    }
    bool far_from_end();
    mpg123_handle_struct* handle_;
    SDL_RWops* file_;
    std::string path_;
    bool waiting_ = false;
};

// Whether the file can be streamed: it opens and its first frames decode.
bool check_sound_stream(const std::string& path, std::string& error);

// For tests: every read of a streamed file first waits this long, as a slow
// disk or a virus scanner would make it.
void set_sound_read_delay(std::chrono::microseconds delay);

}  // namespace kit::detail
