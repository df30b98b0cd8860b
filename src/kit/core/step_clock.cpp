// The browser's stepping rule. An animation frame up to a quarter step early
// still takes its step, so a 60 Hz display whose timestamps wobble steps
// exactly once per frame; a faster display skips frames between steps, a
// slower one takes two now and then.
#include "kit/core/step_clock.h"

namespace {

constexpr double step_ms = 1000.0 / 60.0;
constexpr double early_tolerance_ms = step_ms / 4;
// A tenth of a second: a busy page's stalls are made up, a hidden tab's gap is
// dropped, not raced through.
constexpr double most_steps_behind = 6;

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
    return steps;
}

}  // namespace kit
