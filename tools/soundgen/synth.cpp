/*
 * Renders one Tone sample by sample: render_tone takes the pitch from slide and vibrato_factor,
 * runs one or two oscillators at it, filters the sum and scales it by the envelope. Oscillator and
 * Filter carry state from one sample to the next, so they are made anew for each tone and must be
 * stepped in order. The other helpers depend only on the time they are given. mix_into then adds a
 * finished buffer to a longer one.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double two_pi = 6.283185307179586;

// Smooths the hard edges of square and saw waves so high notes do not alias.
double poly_blep(double phase, double step)
{
    // Applies within one step of the wrap, on either side of it. At phase 0 the result is -1,
    // which lifts the saw from -1 to 0, the middle of its jump.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One running wave, with its phase kept from 0 up to but not including 1. noise_state must not be
// 0, because shifts and xors would leave it at 0 for good.
struct Oscillator {
    double phase = 0.0;
    std::uint32_t noise_state = 1;

    double next(Wave wave, double freq, double duty)
    {
        // The cap is half the sample rate, the highest pitch the samples can hold. It also means
        // that one subtraction is enough to wrap the phase.
        double step = std::min(freq / sample_rate, 0.5);
        double value = 0.0;
        switch (wave) {
        case Wave::sine: value = std::sin(two_pi * phase); break;
        case Wave::saw: value = 2.0 * phase - 1.0 - poly_blep(phase, step); break;
        case Wave::square: {
            // The square has a second edge where phase passes duty. This is the phase measured
            // from that edge, so the same smoothing serves both.
            double shifted = std::fmod(phase + 1.0 - duty, 1.0);
            value = (phase < duty ? 1.0 : -1.0) + poly_blep(phase, step) - poly_blep(shifted, step);
            break;
        }
        case Wave::triangle: value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
        case Wave::noise:
            noise_state ^= noise_state << 13;
            noise_state ^= noise_state >> 17;
            noise_state ^= noise_state << 5;
            // Maps the 32-bit state to -1 up to just below 1. Noise draws a new value per sample,
            // so freq does not affect it.
            value = noise_state / 2147483648.0 - 1.0;
            break;
        }
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
        return value;
    }
};

// Zero-delay state-variable filter: stable at every cutoff, cheap to sweep.
struct Filter {
    double ic1 = 0.0, ic2 = 0.0;
    double last_cutoff = -1.0, k = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;

    double next(FilterKind kind, double input, double cutoff, double resonance)
    {
        // The tangent is costly, so the coefficients are renewed only when the cutoff moves. The
        // starting -1 forces this on the first sample. A change of resonance alone would go
        // unnoticed, which is fine while a filter serves a single tone.
        if (cutoff != last_cutoff) {
            last_cutoff = cutoff;
            // The upper limit keeps the tangent away from its pole at half the sample rate.
            double g = std::tan(3.141592653589793 * std::clamp(cutoff, 20.0, sample_rate * 0.45) / sample_rate);
            k = 1.0 / std::max(resonance, 0.1);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        double v3 = input - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (kind) {
        case FilterKind::lowpass: return v2;
        case FilterKind::highpass: return input - k * v1 - v2;
        case FilterKind::bandpass: return v1;
        case FilterKind::none: break;
        }
        return input;
    }
};

// Attack rises in a straight line, decay and release fall exponentially; the
// release also fades linearly to reach true silence at its end.
double envelope(const Tone& tone, double t)
{
    // The level at a time if the tone were never released. The release starts from this level at
    // tone.length, so a tone cut off halfway through its attack falls from 0.5 without a jump.
    // After one decay time, under 1% of the way to sustain is left.
    auto held = [&](double at) {
        if (at < tone.attack) return at / tone.attack;
        double since = at - tone.attack;
        if (tone.decay <= 0.0) return tone.sustain;
        return tone.sustain + (1.0 - tone.sustain) * std::exp(-5.0 * since / tone.decay);
    };
    if (t < tone.length) return held(t);
    double since = t - tone.length;
    if (since >= tone.release) return 0.0;
    return held(tone.length) * std::exp(-4.0 * since / tone.release) * (1.0 - since / tone.release);
}

// Moves by equal ratios, so a pitch slide sounds even: halfway from 440 to 880 is about 622. Both
// ends must be above 0. With no span, only the first sample has the starting value.
double slide(double from, double to, double t, double span)
{
    if (from == to || span <= 0.0) return t <= 0.0 ? from : to;
    double f = std::min(t / span, 1.0);
    return from * std::pow(to / from, f);
}

double vibrato_factor(const Tone& tone, double t)
{
    if (tone.vibrato_depth <= 0.0 || t < tone.vibrato_delay) return 1.0;
    // The depth grows over a quarter of a second. The sine also starts from 0 at the delay, so the
    // pitch does not jump when the vibrato sets in.
    double fade_in = std::min((t - tone.vibrato_delay) / 0.25, 1.0);
    double semis = tone.vibrato_depth * fade_in * std::sin(two_pi * tone.vibrato_rate * (t - tone.vibrato_delay));
    return std::pow(2.0, semis / 12.0);
}

}  // namespace

std::uint32_t mix_seed(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t h = a * 2654435761u ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // Never returns 0, which would silence the changes in the noise generator that uses it as its
    // state.
    return h ? h : 1u;
}

std::vector<float> render_tone(const Tone& tone)
{
    const double total = tone.length + tone.release;
    const long count = static_cast<long>(std::ceil(total * sample_rate));
    std::vector<float> out(static_cast<size_t>(std::max(count, 0L)));
    Oscillator main_osc, second_osc;
    main_osc.noise_state = tone.seed;
    // A seed of its own gives the second oscillator different noise. With the same seed a detuned
    // noise tone would just be the first one again.
    second_osc.noise_state = mix_seed(tone.seed, 7);
    Filter filter;
    const double sweep = tone.sweep < 0.0 ? tone.length : tone.sweep;
    const double cutoff_sweep = tone.cutoff_sweep < 0.0 ? tone.length : tone.cutoff_sweep;
    const double detune = std::pow(2.0, tone.detune_cents / 1200.0);
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sample_rate;
        double freq = slide(tone.freq_from, tone.freq_to, t, sweep) * vibrato_factor(tone, t);
        double value = main_osc.next(tone.wave, freq, tone.duty);
        // The mean of the two keeps the level in the range of a single oscillator. 1200 cents
        // would double the frequency.
        if (tone.detune_cents != 0.0) value = 0.5 * (value + second_osc.next(tone.wave, freq * detune, tone.duty));
        if (tone.filter != FilterKind::none) {
            double cutoff = slide(tone.cutoff_from, tone.cutoff_to, t, cutoff_sweep);
            value = filter.next(tone.filter, value, cutoff, tone.resonance);
        }
        out[static_cast<size_t>(i)] = static_cast<float>(value * envelope(tone, t) * tone.gain);
    }
    return out;
}

void mix_into(std::vector<float>& target, const std::vector<float>& source, long at, float gain)
{
    for (size_t i = 0; i < source.size(); ++i) {
        // Signed, so a source may begin before the target: with at = -10 its first ten samples are
        // skipped. Sums are not limited here.
        long index = at + static_cast<long>(i);
        if (index < 0) continue;
        if (index >= static_cast<long>(target.size())) break;
        target[static_cast<size_t>(index)] += source[i] * gain;
    }
}

}  // namespace soundgen
