// Mixing: each sound has as many voices as play buffers; a voice walks the
// sound's samples or, for music, takes what the feeder thread decoded ahead
// for its play (music_feeder.cpp), so the loop's jump back is seamless either
// way. Buffers are made and freed on the game's thread, outside the lock.
#include "kit/sound/mixer.h"

#include <algorithm>

#include "kit/kit_internal.h"
#include "kit/sound/mixer_voices.h"

namespace {

using kit::detail::feed;
using kit::detail::feed_frames;
using kit::detail::mixed_sound;
using kit::detail::mixed_sounds;
using kit::detail::pcm;
using kit::detail::voice;

constexpr int offline_piece = 4096;

unsigned long long plays = 0;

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

mixed_sound* sound_at(int index)
{
    if (index < 0 || index >= int(mixed_sounds.size())) return nullptr;
    return &mixed_sounds[std::size_t(index)];
}

std::size_t voice_count()
{
    std::size_t count = 0;
    for (const mixed_sound& s : mixed_sounds) count += s.voices.size();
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
    mixed_sound made;
    made.voices.resize(std::size_t(std::clamp(buffers, 1, 64)));
    std::vector<mixed_sound> old_table;
    if (mixed_sounds.size() == mixed_sounds.capacity()) {
        std::vector<mixed_sound> bigger;
        bigger.reserve(2 * mixed_sounds.capacity() + 8);
        std::lock_guard<std::mutex> guard(mixer_lock);
        for (mixed_sound& s : mixed_sounds) bigger.push_back(std::move(s));  // moves: no allocation
        mixed_sounds.swap(bigger);
        old_table.swap(bigger);  // freed after the lock
    }
    std::lock_guard<std::mutex> guard(mixer_lock);
    mixed_sounds.push_back(std::move(made));
    return int(mixed_sounds.size()) - 1;
}

void mixer_set_samples(int index, std::shared_ptr<const pcm> samples)
{
    std::lock_guard<std::mutex> guard(mixer_lock);
    if (mixed_sound* s = sound_at(index)) s->samples.swap(samples);  // the old ones are freed after the lock
}

void mixer_set_stream_file(int index, const std::string& path)
{
    std::string file = path;
    std::lock_guard<std::mutex> guard(mixer_lock);
    if (mixed_sound* s = sound_at(index)) s->stream_file.swap(file);
}

void mixer_set_loop_frame(int index, long long frame)
{
    std::lock_guard<std::mutex> guard(mixer_lock);
    if (mixed_sound* s = sound_at(index)) s->loop_frame = std::max(0LL, frame);
}

void mixer_play(int index, bool looping)
{
    mixed_sound* s = sound_at(index);
    if (!s) return;
    // A streamed play's ring is made here; its file is opened by the feeder.
    std::shared_ptr<feed> fresh;
    if (!s->stream_file.empty()) {
        fresh = std::make_shared<feed>();
        fresh->file = s->stream_file;
        fresh->loop_frame = s->loop_frame;
        fresh->looping = looping;
        fresh->ring.resize(2 * feed_frames);
        start_feeder();
    }
    released_feeds released;
    released.reserve(1);
    {
        std::lock_guard<std::mutex> guard(mixer_lock);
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
    mixed_sound* s = sound_at(index);
    if (!s) return;
    released_feeds released;
    released.reserve(s->voices.size());
    std::lock_guard<std::mutex> guard(mixer_lock);
    for (voice& v : s->voices) stop_voice(v, released);
}

void mixer_stop_all()
{
    released_feeds released;
    released.reserve(voice_count());
    std::lock_guard<std::mutex> guard(mixer_lock);
    for (mixed_sound& s : mixed_sounds)
        for (voice& v : s.voices) stop_voice(v, released);
}

void mixer_clear()
{
    stop_feeder();
    std::vector<mixed_sound> gone;
    std::lock_guard<std::mutex> guard(mixer_lock);
    gone.swap(mixed_sounds);
}

void mixer_mix(std::int16_t* out, int frames)
{
    if (!out || frames <= 0) return;
    thread_local std::vector<std::int32_t> mix;
    mix.assign(std::size_t(frames) * 2, 0);
    {
        std::lock_guard<std::mutex> guard(mixer_lock);
        for (mixed_sound& s : mixed_sounds) {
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
        feed_plays_here();
        {
            std::unique_lock<std::mutex> guard(mixer_lock);
            feed_grew.wait(guard, [&] { return feeds_ready(piece); });
        }
        mixer_mix(out + 2 * done, piece);
        done += piece;
    }
}

void drain_decoder_messages()
{
    feed_plays_here();
    for (const std::string& line : mixer_take_complaints()) kit::log(line);
}

}  // namespace kit::detail

namespace kit {

void mix_audio(std::int16_t* out, int frames) { detail::mixer_mix_when_fed(out, frames); }

void stop_all_sounds() { detail::mixer_stop_all(); }

}  // namespace kit
