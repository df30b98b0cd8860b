// The synthesiser shared by the sound effects and the music: one Tone is one
// sounding event (a note, a drum hit, a layer of an effect), rendered alone
// into a mono buffer that the caller mixes where it belongs.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int sample_rate = 44100;

enum class Wave { sine, square, saw, triangle, noise };
enum class FilterKind { none, lowpass, highpass, bandpass };

struct Tone {
    Wave wave = Wave::sine;
    double length = 0.1;       // seconds the tone is held before its release
    double freq_from = 440.0;  // Hz; slides exponentially to freq_to over sweep
    double freq_to = 440.0;
    double sweep = -1.0;        // seconds; below 0 means the whole length
    double duty = 0.5;          // square only
    double detune_cents = 0.0;  // a second oscillator this far above, for width
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double gain = 1.0;
    FilterKind filter = FilterKind::none;
    double cutoff_from = 20000.0, cutoff_to = 20000.0;
    double cutoff_sweep = -1.0;  // seconds; below 0 means the whole length
    double resonance = 0.707;
    double vibrato_rate = 0.0, vibrato_depth = 0.0, vibrato_delay = 0.0;  // Hz, semitones, s
    std::uint32_t seed = 1;                                               // the noise of identical tones is identical
};

// Samples from the tone's start until its release has died away.
std::vector<float> render_tone(const Tone& tone);

// Adds `source` into `target` from sample `at`, growing nothing: samples past
// the end of `target` are dropped.
void mix_into(std::vector<float>& target, const std::vector<float>& source, long at, float gain);

std::uint32_t mix_seed(std::uint32_t a, std::uint32_t b);

}  // namespace soundgen
