// Measurements asked for from outside the game, kept off the frame loop's own
// path: the loop calls a measurement only when its variable was set at start.
//   TORLUNE_FPS_LOG=FILE lists when each paced frame was let through, in
//   seconds, so the frame rate can be measured from outside without changing it.
//   TORLUNE_REPORT_FIRST_FRAME (for the start-up benchmark) sends the moment the
//   first frame was shown to stderr on the monotonic clock, which the process
//   that started the game shares, with the main thread's CPU time.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kit/kit_internal.h"

namespace {

kit::detail::frame_measures asked;

std::FILE* frame_times = nullptr;
Uint64 frame_times_start = 0;
bool first_frame_reported = false;

bool variable_set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

void note_frame_time()
{
    std::fprintf(frame_times, "%.6f\n",
                 double(SDL_GetPerformanceCounter() - frame_times_start) / double(SDL_GetPerformanceFrequency()));
    std::fflush(frame_times);
}

void open_frame_times()
{
    if (!frame_times) {
        frame_times = std::fopen(std::getenv("TORLUNE_FPS_LOG"), "w");
        frame_times_start = SDL_GetPerformanceCounter();
    }
    if (frame_times) asked.frame_paced = note_frame_time;
}

void report_first_frame()
{
    asked.frame_shown = nullptr;
    first_frame_reported = true;
    using namespace std::chrono;
    const auto now = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    const kit::detail::clock_reading busy = kit::detail::thread_cpu_time();  // since the process began
    std::fprintf(stderr, "TORLUNE first frame at %lld.%09ld after %lld.%09ld s of CPU\n",
                 static_cast<long long>(now / 1'000'000'000), static_cast<long>(now % 1'000'000'000), busy.seconds,
                 busy.nanoseconds);
    std::fflush(stderr);
}

}  // namespace

namespace kit::detail {

const frame_measures& measures() { return asked; }

void start_measures(bool windowed)
{
    if (windowed && variable_set("TORLUNE_FPS_LOG")) open_frame_times();
    if (!first_frame_reported && std::getenv("TORLUNE_REPORT_FIRST_FRAME")) asked.frame_shown = report_first_frame;
}

}  // namespace kit::detail
