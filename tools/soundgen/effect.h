// Sound effects: a recipe of layered tones, each with its own start time.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct EffectLayer {
    double start = 0.0;  // seconds
    Tone tone;
};

struct Effect {
    double peak = 0.7;  // the loudest sample, as a fraction of full scale
    std::vector<EffectLayer> layers;
};

Effect read_effect(const std::string& path);

// Mono samples, scaled so the loudest one is exactly the recipe's peak.
std::vector<float> render_effect(const Effect& effect);

}  // namespace soundgen
