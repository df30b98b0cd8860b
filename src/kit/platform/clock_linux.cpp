// The CPU time of the calling thread, from POSIX's per-thread clock.
#include <ctime>

#include "kit/kit_internal.h"

namespace kit::detail {

clock_reading thread_cpu_time()
{
    timespec busy{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &busy);
    return {static_cast<long long>(busy.tv_sec), busy.tv_nsec};
}

}  // namespace kit::detail
