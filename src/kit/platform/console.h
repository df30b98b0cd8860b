// Output streams as data: the same bytes on every system.
#pragma once

#include <cstdio>

namespace kit {

// Lines written to the stream end in "\n" alone, also where the C runtime
// would turn them into "\r\n" (a text-mode stream on Windows).
void write_plain_lines(std::FILE* stream);

}  // namespace kit
