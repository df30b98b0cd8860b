// The browser's stepping rule. An animation frame up to a quarter step early
// still takes its step, so a 60 Hz display whose timestamps wobble steps
// exactly once per frame; a faster display skips frames between steps, a
// slower one takes two now and then.
#include "kit/core/step_clock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double step_ms = 1000.0 / 60.0;
constexpr double early_tolerance_ms = step_ms / 4;
// A tenth of a second: a busy page's stalls are made up, a hidden tab's gap is
// dropped, not raced through.
constexpr double most_steps_behind = 6;
// Frames this close to a step apart, on average, come from a display at about 60 Hz.
constexpr double sixty_hertz_match_ms = step_ms / 16;
// Where such a display's frames are kept, behind the step they take: the
// middle of the times that take exactly one.
constexpr double centre_lag_ms = (step_ms - 2 * early_tolerance_ms) / 2;
// How far the steps' times follow such a display in a frame: half a percent
// of a step, so a display a little off 60 Hz (59.94) is followed while the
// game keeps to 60 steps a second within that.
constexpr double most_follow_ms = step_ms / 200;

}  // namespace

namespace kit {

int step_clock::steps_due(double now_ms)
{
    auto due_at = [this](long long step) { return base_ms + double(step) * step_ms; };
    if (!started || now_ms - due_at(next_step) > most_steps_behind * step_ms) {
        started = true;
        base_ms = now_ms;
        next_step = 0;
    }
    int steps = 0;
    while (now_ms >= due_at(next_step) - early_tolerance_ms) {
        ++steps;
        ++next_step;
    }
    follow_display(now_ms, steps);
    return steps;
}

// A 60 Hz display's frames keep one place between the steps' times, drifting
// as its rate is a hair off 60. Left to drift to the edge of the one-step
// band, the frames' wobble makes some take no step and the next two: a hitch,
// again and again while the edge is near. So the steps' times follow the
// display a little each frame, keeping its frames in the middle of the band.
void step_clock::follow_display(double now_ms, int steps)
{
    const double interval = now_ms - last_frame_ms;
    last_frame_ms = now_ms;
    if (interval <= 0 || interval > 2 * step_ms) return;  // the first frame, a stall or a clock standing still
    display_interval_ms =
        display_interval_ms > 0 ? display_interval_ms + (interval - display_interval_ms) / 8 : interval;
    if (steps != 1 || std::abs(display_interval_ms - step_ms) > sixty_hertz_match_ms) return;
    const double lag = now_ms - (base_ms + double(next_step - 1) * step_ms);
    base_ms += std::clamp(lag - centre_lag_ms, -most_follow_ms, most_follow_ms);
}

}  // namespace kit
