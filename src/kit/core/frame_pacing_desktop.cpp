// Sixty frames a second whatever the monitor: each frame has a deadline on the
// performance counter, counted from a base so rounding never drifts. Vsync
// (only used on a 60 Hz display) may additionally hold a present back; on a
// display a little slower than 60 Hz the deadlines fall behind and are
// re-based, so vsync alone paces.
#include <chrono>
#include <cstdint>
#include <thread>

#include "kit/kit_internal.h"

namespace {

constexpr Uint64 frames_per_second = 60;
// The sleep may overrun a little; the last stretch is waited out yielding the
// core, which is cheap where a busy spin on the clock cost more than drawing.
constexpr double sleep_margin_seconds = 0.0003;
constexpr Uint64 late_frames_before_rebase = 3;

kit::detail::frame_schedule schedule;

// Tells the measurements (when asked for) that a frame was let through.
void let_through()
{
    if (kit::detail::measures().frame_paced) kit::detail::measures().frame_paced();
}

}  // namespace

namespace kit::detail {

Uint64 frame_schedule::next_deadline(Uint64 now)
{
    ++frame;
    const Uint64 deadline = base + frame * ticks_per_second / frames_per_second;
    if (now <= deadline) return deadline;
    // Far behind (a slow frame, a debugger, a paused window): start afresh
    // instead of racing to catch up.
    if (now - deadline > late_frames_before_rebase * ticks_per_second / frames_per_second) {
        base = now;
        frame = 0;
    }
    return now;
}

void start_pacing()
{
    schedule.ticks_per_second = SDL_GetPerformanceFrequency();
    restart_pacing();
}

void restart_pacing()
{
    schedule.base = SDL_GetPerformanceCounter();
    schedule.frame = 0;
}

void wait_for_next_frame()
{
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 deadline = schedule.next_deadline(now);
    if (deadline <= now) {
        let_through();
        return;
    }
    const double seconds_left = double(deadline - now) / double(schedule.ticks_per_second);
    if (seconds_left > sleep_margin_seconds)
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::int64_t((seconds_left - sleep_margin_seconds) * 1e6)));
    while (SDL_GetPerformanceCounter() < deadline) std::this_thread::yield();
    let_through();
}

}  // namespace kit::detail
