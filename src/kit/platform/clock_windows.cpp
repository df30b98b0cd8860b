// The CPU time of the calling thread: its kernel and user times, in 100 ns units.
#include <windows.h>

#include "kit/kit_internal.h"

namespace kit::detail {

clock_reading thread_cpu_time()
{
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return {};
    auto ticks = [](const FILETIME& time) { return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime; };
    const ULONGLONG busy = ticks(kernel) + ticks(user);
    constexpr ULONGLONG ticks_per_second = 10'000'000;
    return {static_cast<long long>(busy / ticks_per_second), static_cast<long>(busy % ticks_per_second * 100)};
}

}  // namespace kit::detail
