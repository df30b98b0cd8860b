// Renders a score to a stereo track, ready to loop where the score says.
#pragma once

#include <vector>

#include "score.h"

namespace soundgen {

struct Track {
    std::vector<float> stereo;  // interleaved left, right
    long loop_sample = -1;      // where playback resumes after the end; -1 plays once
    // Mean squared difference of the last samples before the end and before the
    // loop point, relative to the signal: 0 is a perfect seam.
    double seam_mismatch = 0.0;
};

Track render_score(const Score& score);

}  // namespace soundgen
