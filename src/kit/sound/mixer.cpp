// Mixing: each sound has as many voices as play buffers; a voice walks the
// sound's samples (or its file, for music) and, when looping, jumps back to
// the loop frame within the same buffer so the loop is seamless.
#include "kit/sound/mixer.h"

#include <algorithm>
#include <mutex>

#include "kit/kit_internal.h"
#include "kit/sound/sound_stream.h"

namespace {

using kit::detail::pcm;
using kit::detail::sound_stream;

struct voice {
    bool playing = false;
    bool looping = false;
    std::size_t position = 0;              // frames from the sound's start
    unsigned long long started = 0;        // for finding the oldest play
    std::unique_ptr<sound_stream> stream;  // a streamed sound's decoder while it plays
    std::size_t length = 0;                // a streamed sound's frames, once its end was reached
};

struct sound {
    std::shared_ptr<const pcm> samples;
    std::string stream_file;
    long long loop_frame = 0;
    std::vector<voice> voices;
};

std::mutex lock;  // the audio callback runs on SDL's audio thread
std::vector<sound> sounds;
unsigned long long plays = 0;
std::vector<std::string> complaints;
// Decoders are closed outside the lock, so freeing them never holds up the audio thread.
using closed_streams = std::vector<std::unique_ptr<sound_stream>>;

void stop_voice(voice& v, closed_streams& closed)
{
    v.playing = false;
    if (v.stream) closed.push_back(std::move(v.stream));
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

// The same for a streamed sound: its length is known once its end is reached,
// which is when a loop needs it.
void add_streamed_voice(voice& v, const sound& owner, std::int32_t* mix, int frames, closed_streams& closed)
{
    thread_local std::vector<std::int16_t> block;
    block.resize(std::size_t(frames) * 2);
    int done = 0;
    bool heard_since_jump = true;
    while (v.playing && done < frames) {
        std::string error;
        const int got = v.stream->read(block.data(), frames - done, error);
        if (got < 0) {
            complaints.push_back("sound " + owner.stream_file + " broke off while playing: " + error);
            stop_voice(v, closed);
            break;
        }
        if (got == 0) {
            if (!v.looping) {
                stop_voice(v, closed);
                break;
            }
            // Each pass must end where the first did: otherwise the file changed under the play.
            if (!heard_since_jump || v.position == 0 || (v.length != 0 && v.position != v.length)) {
                complaints.push_back("sound " + owner.stream_file + " broke off while playing: it ends early");
                stop_voice(v, closed);
                break;
            }
            v.length = v.position;
            const long long length = (long long)v.position;
            const long long target = owner.loop_frame < length ? owner.loop_frame : 0;
            if (!v.stream->seek(target, error)) {
                complaints.push_back("sound " + owner.stream_file + " cannot loop: " + error);
                stop_voice(v, closed);
                break;
            }
            v.position = std::size_t(target);
            heard_since_jump = false;
            continue;
        }
        add_samples(block.data(), mix + 2 * done, std::size_t(got));
        done += got;
        v.position += std::size_t(got);
        heard_since_jump = true;
    }
}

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
    sounds.back().voices.resize(std::size_t(std::clamp(buffers, 1, 64)));
    return int(sounds.size()) - 1;
}

void mixer_set_samples(int index, std::shared_ptr<const pcm> samples)
{
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index)) s->samples = std::move(samples);
}

void mixer_set_stream_file(int index, const std::string& path)
{
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index)) s->stream_file = path;
}

void mixer_set_loop_frame(int index, long long frame)
{
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index)) s->loop_frame = std::max(0LL, frame);
}

void mixer_play(int index, bool looping)
{
    std::string file;
    {
        std::lock_guard<std::mutex> guard(lock);
        sound* s = sound_at(index);
        if (!s) return;
        file = s->stream_file;
    }
    // A streamed sound's file is opened here, away from the audio thread.
    std::unique_ptr<sound_stream> stream;
    if (!file.empty()) {
        std::string error;
        stream = sound_stream::open(file, error);
        if (!stream) {
            kit::log("cannot play sound " + file + ": " + error);
            return;
        }
    }
    closed_streams closed;
    {
        std::lock_guard<std::mutex> guard(lock);
        sound* s = sound_at(index);
        if (!s) return;
        auto idle = std::find_if(s->voices.begin(), s->voices.end(), [](const voice& v) { return !v.playing; });
        voice& chosen = idle != s->voices.end()
                            ? *idle
                            : *std::min_element(s->voices.begin(), s->voices.end(),
                                                [](const voice& a, const voice& b) { return a.started < b.started; });
        stop_voice(chosen, closed);
        chosen = voice{true, looping, 0, ++plays, std::move(stream)};
    }
}

void mixer_stop(int index)
{
    closed_streams closed;
    std::lock_guard<std::mutex> guard(lock);
    if (sound* s = sound_at(index))
        for (voice& v : s->voices) stop_voice(v, closed);
}

void mixer_stop_all()
{
    closed_streams closed;
    std::lock_guard<std::mutex> guard(lock);
    for (sound& s : sounds)
        for (voice& v : s.voices) stop_voice(v, closed);
}

void mixer_clear()
{
    std::vector<sound> gone;
    std::lock_guard<std::mutex> guard(lock);
    gone.swap(sounds);
}

void mixer_mix(std::int16_t* out, int frames)
{
    if (!out || frames <= 0) return;
    thread_local std::vector<std::int32_t> mix;
    mix.assign(std::size_t(frames) * 2, 0);
    closed_streams closed;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (sound& s : sounds) {
            for (voice& v : s.voices) {
                if (!v.playing) continue;
                if (v.stream) add_streamed_voice(v, s, mix.data(), frames, closed);
                else if (s.samples) add_voice(v, *s.samples, s.loop_frame, mix.data(), frames);
                else v.playing = false;
            }
        }
    }
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = std::int16_t(std::clamp(mix[i], -32768, 32767));
}

std::vector<std::string> mixer_take_complaints()
{
    std::vector<std::string> taken;
    std::lock_guard<std::mutex> guard(lock);
    taken.swap(complaints);
    return taken;
}

void drain_decoder_messages()
{
    for (const std::string& line : mixer_take_complaints()) kit::log(line);
}

}  // namespace kit::detail

namespace kit {

void mix_audio(std::int16_t* out, int frames) { detail::mixer_mix(out, frames); }

void stop_all_sounds() { detail::mixer_stop_all(); }

}  // namespace kit
