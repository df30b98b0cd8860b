// Mixing: each sound has as many voices as play buffers; a voice walks the
// sound's samples and, when looping, jumps back to the loop frame within the
// same buffer so the loop is seamless.
#include "kit/mixer.h"

#include <algorithm>
#include <mutex>

#include "kit/kit_internal.h"

namespace {

using kit::detail::pcm;

// One play of a sound. The position counts frames of two interleaved samples, and a voice that is
// not playing is free for mixer_play to reuse.
struct voice {
    bool playing = false;
    bool looping = false;
    std::size_t position = 0;
    unsigned long long started = 0;  // for finding the oldest play
};

// The samples are null until mixer_set_samples delivers them; the number of voices is fixed when
// the sound is added.
struct sound {
    std::shared_ptr<const pcm> samples;
    long long loop_frame = 0;
    std::vector<voice> voices;
};

// Guards the sounds, their voices and the play counter. The helpers above the public functions
// take no lock themselves, so the caller must already hold it, and must not take it twice.
std::mutex lock;  // the audio callback runs on SDL's audio thread
std::vector<sound> sounds;
unsigned long long plays = 0;

// Adds one voice into `mix` (2 * frames samples) and moves it on.
void add_voice(voice& v, const pcm& data, long long loop_frame, std::int32_t* mix, int frames)
{
    const std::size_t total = data.frames();
    int done = 0;
    while (v.playing && done < frames) {
        if (v.position >= total) {
            // An empty sound has to stop here even when looping: it would copy 0 frames per pass
            // and the loop would never end.
            if (!v.looping || total == 0) {
                v.playing = false;
                break;
            }
            // The loop frame is checked here, not when it is set, because the samples may arrive
            // later; one past the end falls back to the start.
            v.position = loop_frame >= 0 && std::size_t(loop_frame) < total ? std::size_t(loop_frame) : 0;
        }
        // Copies up to the end of the buffer or of the sound, whichever is nearer. With 100
        // frames, position 90, loop frame 20 and 64 frames wanted, the first pass copies 10 and
        // the second 54, ending at position 74.
        const std::size_t count = std::min<std::size_t>(std::size_t(frames - done), total - v.position);
        const std::int16_t* from = data.samples.data() + 2 * v.position;
        std::int32_t* to = mix + 2 * done;
        for (std::size_t i = 0; i < 2 * count; ++i) to[i] += from[i];
        done += int(count);
        v.position += count;
        // Frees the voice with its last frame, so a play that comes before the next mix can
        // already take it.
        if (v.position >= total && !v.looping) v.playing = false;
    }
}

// The pointer holds only while the lock is held, since adding a sound may move the others.
sound* sound_at(int index)
{
    if (index < 0 || index >= int(sounds.size())) return nullptr;
    return &sounds[std::size_t(index)];
}

}  // namespace

namespace kit::detail {

int mixer_add_sound(int buffers)
{
    std::lock_guard<std::mutex> guard(lock);
    sounds.emplace_back();
    // At least one voice, so the search for the oldest play in mixer_play always finds one.
    sounds.back().voices.resize(std::size_t(std::clamp(buffers, 1, 64)));
    return int(sounds.size()) - 1;
}

void mixer_set_samples(int index, std::shared_ptr<const pcm> samples)
{
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index)) s->samples = std::move(samples);
}

void mixer_set_loop_frame(int index, long long frame)
{
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index)) s->loop_frame = std::max(0LL, frame);
}

void mixer_play(int index, bool looping)
{
    std::lock_guard<std::mutex> guard(lock);
    sound* s = sound_at(index);
    if (!s) return;
    auto idle = std::find_if(s->voices.begin(), s->voices.end(), [](const voice& v) { return !v.playing; });
    voice& chosen = idle != s->voices.end()
                        ? *idle
                        : *std::min_element(s->voices.begin(), s->voices.end(),
                                            [](const voice& a, const voice& b) { return a.started < b.started; });
    // The counter only grows, so the smallest started value among the voices is the oldest play.
    chosen = voice{true, looping, 0, ++plays};
}

void mixer_stop(int index)
{
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index))
        for (voice& v : s->voices) v.playing = false;
}

void mixer_stop_all()
{
    std::lock_guard<std::mutex> guard(lock);
    for (sound& s : sounds)
        for (voice& v : s.voices) v.playing = false;
}

void mixer_clear()
{
    std::lock_guard<std::mutex> guard(lock);
    sounds.clear();
}

void mixer_mix(std::int16_t* out, int frames)
{
    if (!out || frames <= 0) return;
    // One buffer per thread, which keeps its memory between calls and needs no lock.
    thread_local std::vector<std::int32_t> mix;
    mix.assign(std::size_t(frames) * 2, 0);
    {
        std::lock_guard<std::mutex> guard(lock);
        for (sound& s : sounds) {
            if (!s.samples) continue;  // still decoding: its plays wait at their start
            for (voice& v : s.voices) add_voice(v, *s.samples, s.loop_frame, mix.data(), frames);
        }
    }
    // Clipping waits until all voices are summed in 32 bits: 30000 + 10000 gives 32767 instead of
    // wrapping round to a negative sample.
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = std::int16_t(std::clamp(mix[i], -32768, 32767));
}

}  // namespace kit::detail

namespace kit {

void mix_audio(std::int16_t* out, int frames) { detail::mixer_mix(out, frames); }

void stop_all_sounds() { detail::mixer_stop_all(); }

}  // namespace kit
