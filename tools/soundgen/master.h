// The last stage of every track: level, soft limiting, and for tracks that
// play once the trimmed, faded end.
#pragma once

#include <vector>

namespace soundgen {

// The loudest sample ends below 0.9 of full scale. Every step works sample by
// sample without memory, so equal passages stay equal (loop seams survive).
void master(std::vector<float>& stereo, bool trim_end);

float soft_limit(float x);

}  // namespace soundgen
