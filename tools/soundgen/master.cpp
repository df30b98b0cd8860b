#include "master.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Unchanged up to 0.7, then bending toward 1 without a jump: 1.1 comes out near 0.96, with its
// sign kept.
float soft_limit(float x)
{
    const float knee = 0.7f;
    float magnitude = std::fabs(x);
    if (magnitude <= knee) return x;
    float shaped = knee + (1.0f - knee) * std::tanh((magnitude - knee) / (1.0f - knee));
    return std::copysign(shaped, x);
}

void master(std::vector<float>& stereo, bool trim_end)
{
    float loudest = 0.0f;
    for (float s : stereo) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    // A little drive into the limiter keeps the rare peaks from setting the level.
    const float drive = 1.1f / loudest;
    for (float& s : stereo) s = 0.88f * soft_limit(s * drive);
    if (!trim_end) return;
    size_t keep = stereo.size();
    while (keep >= 2 && std::fabs(stereo[keep - 1]) < 2e-4f && std::fabs(stereo[keep - 2]) < 2e-4f) keep -= 2;
    stereo.resize(keep);
    const size_t fade = std::min<size_t>(keep / 2, 2 * 441);
    // Both samples of a frame fade alike: the halvings count whole frames.
    const size_t fade_frames = fade / 2;
    for (size_t i = 0; i < fade; ++i) {
        const size_t frame = i / 2;
        stereo[keep - 1 - i] *= static_cast<float>(frame) / static_cast<float>(fade_frames);
    }
}

}  // namespace soundgen
