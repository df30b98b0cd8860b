/*
 * Renders a score to one interleaved stereo track. render_score fills a mono buffer for each voice
 * through render_pitched or render_drum, pans it into the mix with its echo on the opposite side,
 * treats the ringing past the end according to the loop, and hands the sum to master. Positions
 * come from ticks through sample_at, and one NoteCache serves all voices during a call. For a loop
 * point after the start, seam_mismatch then measures the join.
 */
#include "music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "master.h"

namespace soundgen {
namespace {

// Equal temperament around note 69 at 440 Hz, so 81 gives 880 and 60 about 261.6.
double midi_frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Rounds from the absolute tick, so rounding errors do not add up along the score.
long sample_at(const Score& score, long tick) { return std::lround(tick * score.samples_per_tick()); }

// Identical notes sound identical wherever they fall (noise included), which
// is what lets a repeated bar at the loop point join without a seam.
class NoteCache {
public:
    // The key alone decides a hit, so anything that can differ between two tones must show in it.
    // The returned reference stays valid while more notes are added, because std::map does not
    // move its entries.
    const std::vector<float>& get(const Tone& tone, std::tuple<int, int, long, std::uint32_t> key)
    {
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        return cache_.emplace(key, render_tone(tone)).first->second;
    }

private:
    std::map<std::tuple<int, int, long, std::uint32_t>, std::vector<float>> cache_;
};

void render_pitched(const Score& score, const Voice& voice, int index, const NoteEvent& e, std::vector<float>& out,
                    NoteCache& cache)
{
    Tone tone = voice.tone;
    tone.freq_from = tone.freq_to = midi_frequency(e.midi);
    // The gate is converted by itself and not as end minus start, so equal gates get equal sample
    // counts, and the same cache key, wherever the note falls.
    long gate_samples = sample_at(score, e.gate);
    tone.length = static_cast<double>(gate_samples) / sample_rate;
    tone.seed = mix_seed(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(e.midi));
    const auto& samples = cache.get(tone, {index, e.midi, gate_samples, tone.seed});
    mix_into(out, samples, sample_at(score, e.tick), static_cast<float>(e.velocity));
}

void render_drum(const Score& score, int index, const NoteEvent& e, std::vector<float>& out, NoteCache& cache)
{
    const auto& layers = score.drum_sounds.at(e.drum);
    // Seeding by place in the bar makes a repeated bar identical while hits within it get
    // different input to the seed. With 384 ticks to a bar, ticks 96 and 480 both give 96.
    const auto in_bar = static_cast<std::uint32_t>(e.tick % score.bar_ticks());
    for (size_t layer = 0; layer < layers.size(); ++layer) {
        Tone tone = layers[layer];
        tone.seed = mix_seed(mix_seed(static_cast<std::uint32_t>(e.drum), static_cast<std::uint32_t>(layer)), in_bar);
        // Voice 2, layer 3 becomes 2003, which keeps layers of one drum apart in the cache.
        const auto& samples = cache.get(tone, {index * 1000 + static_cast<int>(layer), e.drum, 0, tone.seed});
        mix_into(out, samples, sample_at(score, e.tick), static_cast<float>(e.velocity));
    }
}

// Returns the echo alone, without the dry sound, and cuts it at the length of the input. A mix or
// delay of zero or less gives silence.
std::vector<float> apply_echo(const std::vector<float>& dry, const Score& score, const Echo& echo)
{
    std::vector<float> wet(dry.size(), 0.0f);
    const long delay = std::lround(echo.beats * ticks_per_beat * score.samples_per_tick());
    if (echo.mix <= 0.0 || delay <= 0) return wet;
    // Must run forward, as each sample reads wet one delay earlier. With feedback 0.5 the repeats
    // come at 1, 0.5 and 0.25 before mix is applied.
    for (size_t i = static_cast<size_t>(delay); i < dry.size(); ++i)
        wet[i] = dry[i - static_cast<size_t>(delay)] +
                 static_cast<float>(echo.feedback) * wet[i - static_cast<size_t>(delay)];
    for (float& s : wet) s *= static_cast<float>(echo.mix);
    return wet;
}

void pan_into(std::vector<float>& stereo, const std::vector<float>& mono, double pan)
{
    // Maps pan from -1..1 to an angle of 0 to a quarter turn, so the summed power stays constant:
    // the centre gives each side about 0.707.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.7853981633974483;
    const float left = static_cast<float>(std::cos(angle)), right = static_cast<float>(std::sin(angle));
    for (size_t i = 0; i < mono.size(); ++i) {
        stereo[2 * i] += mono[i] * left;
        stereo[2 * i + 1] += mono[i] * right;
    }
}

// Compares the 2048 frames before the end with those before the loop point, as the energy of the
// difference over the energy of the ending. Equal passages give 0, and the tiny starting power
// avoids dividing by zero. A loop point earlier than the window is not measured and also gives 0.
double seam_mismatch(const std::vector<float>& stereo, long loop, long end)
{
    const long window = 2048;
    if (loop < window) return 0.0;
    double diff = 0.0, power = 1e-12;
    for (long i = 2 * (end - window), j = 2 * (loop - window); i < 2 * end; ++i, ++j) {
        double d = stereo[static_cast<size_t>(i)] - stereo[static_cast<size_t>(j)];
        diff += d * d;
        power += stereo[static_cast<size_t>(i)] * stereo[static_cast<size_t>(i)];
    }
    return diff / power;
}

}  // namespace

Track render_score(const Score& score)
{
    const long end = sample_at(score, score.end_tick);
    const long tail = std::lround(score.tail * sample_rate);
    const long total = end + tail;
    std::vector<float> stereo(static_cast<size_t>(2 * total), 0.0f);
    NoteCache cache;
    for (size_t v = 0; v < score.voices.size(); ++v) {
        const Voice& voice = score.voices[v];
        std::vector<float> mono(static_cast<size_t>(total), 0.0f);
        for (const auto& e : voice.events) {
            if (voice.drums) render_drum(score, static_cast<int>(v), e, mono, cache);
            else render_pitched(score, voice, static_cast<int>(v), e, mono, cache);
        }
        pan_into(stereo, mono, voice.pan);
        if (voice.echo.mix > 0.0) pan_into(stereo, apply_echo(mono, score, voice.echo), -voice.pan);
    }
    Track track;
    // A negative loop_bar takes neither branch, so the track keeps its tail.
    if (score.loop_bar == 0) {
        // Ringing from the last bar carries into the first, as it will when looping.
        for (long i = 0; i < 2 * tail && i < 2 * end; ++i)
            stereo[static_cast<size_t>(i)] += stereo[static_cast<size_t>(2 * end + i)];
        // Cuts the tail only after it has been added to the start.
        stereo.resize(static_cast<size_t>(2 * end));
        track.loop_sample = 0;
    } else if (score.loop_bar > 0) {
        // The bar before the loop point repeats the last bar, so the ringing
        // past the end is already there at the loop point.
        stereo.resize(static_cast<size_t>(2 * end));
        track.loop_sample = sample_at(score, score.loop_bar * score.bar_ticks());
    }
    // Only a track without a loop point is trimmed, since a shorter end would shift the seam.
    master(stereo, track.loop_sample < 0);
    if (track.loop_sample > 0) track.seam_mismatch = seam_mismatch(stereo, track.loop_sample, end);
    track.stereo = std::move(stereo);
    return track;
}

}  // namespace soundgen
