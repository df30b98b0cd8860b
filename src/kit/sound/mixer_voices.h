// What the mixer and its music feeder share: every sound with its voices, and
// for each streamed play the ring the feeder decodes its file into. Under
// `lock` only samples are added and counters moved.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/sound/sound_decoding.h"
#include "kit/sound/sound_stream.h"

namespace kit::detail {

// Decoded ahead of each streamed play: 0.37 s, far more than a sound card's buffer.
inline constexpr std::size_t feed_frames = 16384;
// What the feeder decodes at a time, and the most an offline mix waits for at once.
inline constexpr std::size_t feed_block = 2048;

// One play of a streamed sound: the feeder decodes its file into the ring
// ahead of the mixer. The ring and its counters are shared under the lock;
// the decoder and its place in the file are the feeder's alone.
struct feed {
    std::string file;
    long long loop_frame = 0;
    bool looping = false;
    std::vector<std::int16_t> ring;      // feed_frames stereo frames
    std::size_t written = 0, taken = 0;  // frames ever put in and taken out
    bool finished = false;               // nothing more comes: the end, or the file failed
    bool awaiting_file = false;          // its file's end is still on its way: left until the next frame
    std::unique_ptr<sound_stream> stream;
    std::size_t position = 0;  // frames from the file's start
    std::size_t length = 0;    // the file's frames, once its end was reached
    bool heard_since_jump = true;

    std::size_t held() const { return written - taken; }
};

struct voice {
    bool playing = false;
    bool looping = false;
    std::size_t position = 0;        // frames from the sound's start
    unsigned long long started = 0;  // for finding the oldest play
    std::shared_ptr<feed> streamed;  // a streamed sound's play
};

struct mixed_sound {
    std::shared_ptr<const pcm> samples;
    std::string stream_file;
    long long loop_frame = 0;
    std::vector<voice> voices;
};

// The table of sounds changes size only on the game's thread, which may
// therefore read it without the lock; the voices are shared with the audio
// callback and the feeder.
extern std::mutex mixer_lock;
extern std::condition_variable feeder_wanted;  // a play started or a ring has room
extern std::condition_variable feed_grew;      // for the offline mix waiting on the feeder
extern std::vector<mixed_sound> mixed_sounds;

// The feeder: started with the first streamed play, stopped when the sounds
// are released. Where no thread can be started, the game's thread feeds the
// plays itself (feed_plays_here, each frame and before each offline mix).
void start_feeder();
void stop_feeder();
void feed_plays_here();
// Whether every streamed play has `frames` ready or will get no more (for now:
// its file's end is on its way); under the lock.
bool feeds_ready(int frames);

}  // namespace kit::detail
