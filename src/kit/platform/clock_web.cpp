// A page has one thread and no CPU clock of its own: the C library's clock()
// (the time since the program began) stands in for the thread's CPU time.
#include <ctime>

#include "kit/kit_internal.h"

namespace kit::detail {

clock_reading thread_cpu_time()
{
    const std::clock_t now = std::clock();
    return {static_cast<long long>(now / CLOCKS_PER_SEC),
            static_cast<long>(now % CLOCKS_PER_SEC * (1'000'000'000 / CLOCKS_PER_SEC))};
}

}  // namespace kit::detail
