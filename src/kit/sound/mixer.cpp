// Mixing: each sound has as many voices as play buffers; a voice walks the
// sound's samples or, for music, takes what the feeder thread decoded ahead
// for its play, so the loop's jump back is seamless either way.
// Under the lock only samples are added and counters moved: files are opened,
// read, decoded and closed on the feeder thread, buffers are made and freed on
// the game's thread, and complaints are logged by the game's thread, so a slow
// disk never holds up the sound card or the game's own play and stop calls.
#include "kit/sound/mixer.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "kit/kit_internal.h"
#include "kit/sound/sound_stream.h"

namespace {

using kit::detail::pcm;
using kit::detail::sound_stream;

// Decoded ahead of each streamed play: 0.37 s, far more than a sound card's buffer.
constexpr std::size_t feed_frames = 16384;
// What the feeder decodes at a time, and the most an offline mix waits for at once.
constexpr std::size_t feed_block = 2048;
constexpr int offline_piece = 4096;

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
    std::unique_ptr<sound_stream> stream;
    std::size_t position = 0;  // frames from the file's start
    std::size_t length = 0;    // the file's frames, once its end was reached
    bool heard_since_jump = true;

    std::size_t held() const { return written - taken; }
};

struct voice {
    bool playing = false;
    bool looping = false;
    std::size_t position = 0;              // frames from the sound's start
    unsigned long long started = 0;        // for finding the oldest play
    std::shared_ptr<feed> streamed;        // a streamed sound's play
};

struct sound {
    std::shared_ptr<const pcm> samples;
    std::string stream_file;
    long long loop_frame = 0;
    std::vector<voice> voices;
};

// The table of sounds changes size only on the game's thread, which may
// therefore read it without the lock; the voices are shared with the audio
// callback and the feeder.
std::mutex lock;
std::condition_variable feeder_wanted;  // a play started or a ring has room
std::condition_variable feed_grew;      // for the offline mix waiting on the feeder
std::vector<sound> sounds;
unsigned long long plays = 0;
bool feeder_stopping = false;

std::mutex complaints_lock;
std::vector<std::string> complaints;

void complain(std::string line)
{
    std::lock_guard<std::mutex> guard(complaints_lock);
    complaints.push_back(std::move(line));
}

void add_samples(const std::int16_t* from, std::int32_t* to, std::size_t count)
{
    for (std::size_t i = 0; i < 2 * count; ++i) to[i] += from[i];
}

// Adds one voice of a decoded sound into `mix` (2 * frames samples) and moves it on.
void add_voice(voice& v, const pcm& data, long long loop_frame, std::int32_t* mix, int frames)
{
    const std::size_t total = data.frames();
    int done = 0;
    while (v.playing && done < frames) {
        if (v.position >= total) {
            if (!v.looping || total == 0) {
                v.playing = false;
                break;
            }
            v.position = loop_frame >= 0 && std::size_t(loop_frame) < total ? std::size_t(loop_frame) : 0;
        }
        const std::size_t count = std::min<std::size_t>(std::size_t(frames - done), total - v.position);
        add_samples(data.samples.data() + 2 * v.position, mix + 2 * done, count);
        done += int(count);
        v.position += count;
        if (v.position >= total && !v.looping) v.playing = false;
    }
}

// Adds what the feeder has ready for a streamed voice; a play ends once its
// feed is finished and empty. A ring run dry early is a moment of silence.
void add_streamed_voice(voice& v, std::int32_t* mix, int frames)
{
    feed& f = *v.streamed;
    const std::size_t count = std::min(f.held(), std::size_t(frames));
    const std::size_t start = f.taken % feed_frames;
    const std::size_t first = std::min(count, feed_frames - start);
    add_samples(f.ring.data() + 2 * start, mix, first);
    add_samples(f.ring.data(), mix + 2 * first, count - first);
    f.taken += count;
    if (f.finished && f.held() == 0) v.playing = false;
}

void put_in_ring(feed& f, const std::int16_t* block, std::size_t count)
{
    const std::size_t start = f.written % feed_frames;
    const std::size_t first = std::min(count, feed_frames - start);
    std::copy_n(block, 2 * first, f.ring.data() + 2 * start);
    std::copy_n(block + 2 * first, 2 * (count - first), f.ring.data());
    f.written += count;
}

sound* sound_at(int index)
{
    if (index < 0 || index >= int(sounds.size())) return nullptr;
    return &sounds[std::size_t(index)];
}

// ---- the feeder thread ---------------------------------------------------------

// The playing feed with the least decoded ahead that has room for a block; under the lock.
std::shared_ptr<feed> hungriest_feed()
{
    std::shared_ptr<feed> chosen;
    for (sound& s : sounds)
        for (voice& v : s.voices) {
            if (!v.playing || !v.streamed || v.streamed->finished) continue;
            if (feed_frames - v.streamed->held() < feed_block) continue;
            if (!chosen || v.streamed->held() < chosen->held()) chosen = v.streamed;
        }
    return chosen;
}

// Decodes up to `wanted` frames of the feed's file into `block`, jumping back
// to the loop frame at the end of a looping play. Sets `done` when nothing
// more will come. Runs without the lock: only the feeder touches the decoder.
std::size_t decode_ahead(feed& f, std::int16_t* block, std::size_t wanted, bool& done)
{
    std::string error;
    if (!f.stream && !(f.stream = sound_stream::open(f.file, error))) {
        complain("cannot play sound " + f.file + ": " + error);
        done = true;
        return 0;
    }
    std::size_t got_total = 0;
    while (got_total < wanted) {
        const int got = f.stream->read(block + 2 * got_total, int(wanted - got_total), error);
        if (got < 0) {
            complain("sound " + f.file + " broke off while playing: " + error);
            done = true;
            break;
        }
        if (got == 0) {
            if (!f.looping) {
                done = true;
                break;
            }
            // Each pass must end where the first did: otherwise the file changed under the play.
            if (!f.heard_since_jump || f.position == 0 || (f.length != 0 && f.position != f.length)) {
                complain("sound " + f.file + " broke off while playing: it ends early");
                done = true;
                break;
            }
            f.length = f.position;
            const long long target = f.loop_frame < (long long)f.length ? f.loop_frame : 0;
            if (!f.stream->seek(target, error)) {
                complain("sound " + f.file + " cannot loop: " + error);
                done = true;
                break;
            }
            f.position = std::size_t(target);
            f.heard_since_jump = false;
            continue;
        }
        got_total += std::size_t(got);
        f.position += std::size_t(got);
        f.heard_since_jump = true;
    }
    return got_total;
}

// Decodes one block for the hungriest play; false when none needs one.
bool feed_one_block(std::vector<std::int16_t>& block)
{
    std::shared_ptr<feed> work;
    std::size_t room = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        work = hungriest_feed();
        if (!work) return false;
        room = feed_frames - work->held();
    }
    bool done = false;
    const std::size_t got = decode_ahead(*work, block.data(), std::min(room, feed_block), done);
    if (done) work->stream.reset();  // the file is closed here, away from the lock
    {
        std::lock_guard<std::mutex> guard(lock);
        put_in_ring(*work, block.data(), got);
        work->finished = done;
    }
    feed_grew.notify_all();
    return true;
}  // a play stopped meanwhile is freed here, by its last owner

void feed_plays()
{
    std::vector<std::int16_t> block(2 * feed_block);
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock);
            feeder_wanted.wait(guard, [] { return feeder_stopping || hungriest_feed(); });
            if (feeder_stopping) return;
        }
        feed_one_block(block);
    }
}

// Started with the first streamed play, stopped when the sounds are released.
// Where no thread can be started, the game's thread feeds the plays each frame.
struct feeder_thread {
    std::thread thread;
    bool on_game_thread = false;
    void start()
    {
        if (thread.joinable() || on_game_thread) return;
        if (!kit::detail::threads_available()) {
            on_game_thread = true;
            return;
        }
        try {
            thread = std::thread(feed_plays);
        } catch (const std::system_error&) {
            on_game_thread = true;
        }
    }
    void feed_here()
    {
        if (!on_game_thread) return;
        thread_local std::vector<std::int16_t> block(2 * feed_block);
        while (feed_one_block(block)) {
        }
    }
    void stop()
    {
        if (!thread.joinable()) return;
        {
            std::lock_guard<std::mutex> guard(lock);
            feeder_stopping = true;
        }
        feeder_wanted.notify_all();
        thread.join();
        feeder_stopping = false;
    }
    ~feeder_thread() { stop(); }
} feeder;  // after everything it uses, so it stops before they go

// Whether every streamed play has `frames` ready or will get no more; under the lock.
bool feeds_ready(int frames)
{
    for (const sound& s : sounds)
        for (const voice& v : s.voices)
            if (v.playing && v.streamed && !v.streamed->finished && v.streamed->held() < std::size_t(frames))
                return false;
    return true;
}

std::size_t voice_count()
{
    std::size_t count = 0;
    for (const sound& s : sounds) count += s.voices.size();
    return count;
}

// Plays taken off their voices, to be freed once the lock is released.
using released_feeds = std::vector<std::shared_ptr<feed>>;

void stop_voice(voice& v, released_feeds& released)
{
    v.playing = false;
    if (v.streamed) released.push_back(std::move(v.streamed));
}

}  // namespace

namespace kit::detail {

int mixer_add_sound(int buffers)
{
    sound made;
    made.voices.resize(std::size_t(std::clamp(buffers, 1, 64)));
    std::vector<sound> old_table;
    if (sounds.size() == sounds.capacity()) {
        std::vector<sound> bigger;
        bigger.reserve(2 * sounds.capacity() + 8);
        std::lock_guard<std::mutex> guard(lock);
        for (sound& s : sounds) bigger.push_back(std::move(s));  // moves: no allocation
        sounds.swap(bigger);
        old_table.swap(bigger);  // freed after the lock
    }
    std::lock_guard<std::mutex> guard(lock);
    sounds.push_back(std::move(made));
    return int(sounds.size()) - 1;
}

void mixer_set_samples(int index, std::shared_ptr<const pcm> samples)
{
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index)) s->samples.swap(samples);  // the old ones are freed after the lock
}

void mixer_set_stream_file(int index, const std::string& path)
{
    std::string file = path;
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index)) s->stream_file.swap(file);
}

void mixer_set_loop_frame(int index, long long frame)
{
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index)) s->loop_frame = std::max(0LL, frame);
}

void mixer_play(int index, bool looping)
{
    sound* s = sound_at(index);
    if (!s) return;
    // A streamed play's ring is made here; its file is opened by the feeder.
    std::shared_ptr<feed> fresh;
    if (!s->stream_file.empty()) {
        fresh = std::make_shared<feed>();
        fresh->file = s->stream_file;
        fresh->loop_frame = s->loop_frame;
        fresh->looping = looping;
        fresh->ring.resize(2 * feed_frames);
        feeder.start();
    }
    released_feeds released;
    released.reserve(1);
    {
        std::lock_guard<std::mutex> guard(lock);
        auto idle = std::find_if(s->voices.begin(), s->voices.end(), [](const voice& v) { return !v.playing; });
        voice& chosen = idle != s->voices.end()
                            ? *idle
                            : *std::min_element(s->voices.begin(), s->voices.end(),
                                                [](const voice& a, const voice& b) { return a.started < b.started; });
        stop_voice(chosen, released);
        chosen = voice{true, looping, 0, ++plays, std::move(fresh)};
    }
    feeder_wanted.notify_one();
}

void mixer_stop(int index)
{
    sound* s = sound_at(index);
    if (!s) return;
    released_feeds released;
    released.reserve(s->voices.size());
    std::lock_guard<std::mutex> guard(lock);
    for (voice& v : s->voices) stop_voice(v, released);
}

void mixer_stop_all()
{
    released_feeds released;
    released.reserve(voice_count());
    std::lock_guard<std::mutex> guard(lock);
    for (sound& s : sounds)
        for (voice& v : s.voices) stop_voice(v, released);
}

void mixer_clear()
{
    feeder.stop();
    std::vector<sound> gone;
    std::lock_guard<std::mutex> guard(lock);
    gone.swap(sounds);
}

void mixer_mix(std::int16_t* out, int frames)
{
    if (!out || frames <= 0) return;
    thread_local std::vector<std::int32_t> mix;
    mix.assign(std::size_t(frames) * 2, 0);
    {
        std::lock_guard<std::mutex> guard(lock);
        for (sound& s : sounds) {
            for (voice& v : s.voices) {
                if (!v.playing) continue;
                if (v.streamed) add_streamed_voice(v, mix.data(), frames);
                else if (s.samples) add_voice(v, *s.samples, s.loop_frame, mix.data(), frames);
                else v.playing = false;
            }
        }
    }
    feeder_wanted.notify_one();  // the rings have room again
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = std::int16_t(std::clamp(mix[i], -32768, 32767));
}

void mixer_mix_when_fed(std::int16_t* out, int frames)
{
    for (int done = 0; done < frames;) {
        const int piece = std::min(offline_piece, frames - done);
        feeder.feed_here();
        {
            std::unique_lock<std::mutex> guard(lock);
            feed_grew.wait(guard, [&] { return feeds_ready(piece); });
        }
        mixer_mix(out + 2 * done, piece);
        done += piece;
    }
}

std::vector<std::string> mixer_take_complaints()
{
    std::vector<std::string> taken;
    std::lock_guard<std::mutex> guard(complaints_lock);
    taken.swap(complaints);
    return taken;
}

void drain_decoder_messages()
{
    feeder.feed_here();
    for (const std::string& line : mixer_take_complaints()) kit::log(line);
}

}  // namespace kit::detail

namespace kit {

void mix_audio(std::int16_t* out, int frames) { detail::mixer_mix_when_fed(out, frames); }

void stop_all_sounds() { detail::mixer_stop_all(); }

}  // namespace kit
