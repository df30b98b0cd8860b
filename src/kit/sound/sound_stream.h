// MP3 files read as they play: only a decoder's worth of memory per play, and
// a jump back to any frame for loops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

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
    // the end of the file, -1 with `error` set when the file breaks off.
    int read(std::int16_t* out, int frames, std::string& error);
    // Goes to `frame` counted from the start, sample-exactly (the encoder's
    // delay and padding are not counted, so loops join without a gap).
    bool seek(long long frame, std::string& error);

private:
    explicit sound_stream(mpg123_handle_struct* handle) : handle_(handle) {}
    mpg123_handle_struct* handle_;
};

// Whether the file can be streamed: it opens and its first frames decode.
bool check_sound_stream(const std::string& path, std::string& error);

}  // namespace kit::detail
