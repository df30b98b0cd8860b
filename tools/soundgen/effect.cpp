/*
 * Turns a text recipe into one mono sound. read_effect gathers the tone lines as layers along with
 * the peak level, and render_effect mixes the layers at their start times and scales the sum to
 * that peak. An unknown line or a recipe without a tone ends in SourceError.
 */
#include "effect.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "params.h"

namespace soundgen {

Effect read_effect(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw SourceError(path + ": cannot open");
    Effect effect;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto words = split_words(strip_comment(line));
        if (words.empty()) continue;
        std::string where = path + ":" + std::to_string(number);
        if (words[0] == "peak" && words.size() == 2) {
            effect.peak = std::clamp(std::stod(words[1]), 0.05, 0.95);
        } else if (words[0] == "tone") {
            Settings settings = parse_settings(words, 1, where);
            EffectLayer layer;
            layer.start = std::stod(settings.take("start", "0"));
            Tone base;
            // The starting seed comes from the line number, so two equal tone lines do not start
            // from the same number.
            base.seed = mix_seed(static_cast<std::uint32_t>(number), 0x5e);
            layer.tone = tone_from(settings, base);
            effect.layers.push_back(layer);
        } else {
            throw SourceError(where + ": expected 'peak' or 'tone'");
        }
    }
    if (effect.layers.empty()) throw SourceError(path + ": no tone");
    return effect;
}

std::vector<float> render_effect(const Effect& effect)
{
    double end = 0.0;
    for (const auto& layer : effect.layers) end = std::max(end, layer.start + layer.tone.length + layer.tone.release);
    // The buffer reaches the end of the latest layer: start 0.1, length 0.3 and release 0.1 need
    // 0.5 s, rounded up to a whole sample.
    std::vector<float> out(static_cast<size_t>(std::ceil(end * sample_rate)));
    for (const auto& layer : effect.layers)
        mix_into(out, render_tone(layer.tone), std::lround(layer.start * sample_rate), 1.0f);
    float loudest = 0.0f;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    // A silent mix is left alone, as dividing by zero would turn its samples into NaN.
    if (loudest > 0.0f)
        for (float& s : out) s *= static_cast<float>(effect.peak) / loudest;
    return out;
}

}  // namespace soundgen
