// Resident memory of this process, for the soak's flatness check.
#pragma once

#include <cstdint>

// Kilobytes resident now, from /proc/self/statm; -1 where that cannot be read.
std::int64_t resident_kb();
