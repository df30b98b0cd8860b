// How a loop the browser owns steps the game: 60 steps per second of the
// page's clock, whatever rate the display's animation frames come at.
#pragma once

namespace kit {

class step_clock {
public:
    // The game steps to take at an animation frame shown at `now_ms` on the
    // page's clock: one per 1/60 s since the last, a stall of a few frames
    // made up, a longer one (a hidden tab, a debugger) dropped.
    int steps_due(double now_ms);

private:
    void follow_display(double now_ms, int steps);

    bool started = false;
    double base_ms = 0;  // steps are due at base_ms + n / 60 s, so rounding never drifts
    long long next_step = 0;
    double last_frame_ms = 0;
    double display_interval_ms = 0;  // between the display's frames, averaged over about eight
};

}  // namespace kit
