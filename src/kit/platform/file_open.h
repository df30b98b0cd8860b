// Opening a file from outside: what differs between systems.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/kit.h"

namespace kit::detail {

// Opens `path` for reading when it is a regular file, without waiting on it
// (opening a FIFO would wait for a writer), and gives its size; nullptr with
// the reason otherwise.
std::FILE* open_regular_file(const std::string& path, std::uint64_t& size, std::string& reason);

// Opens a file of that kind as read_file does, for reading as it goes (music
// is streamed): a regular file within its kind's bound, with its size, or
// nullptr with the reason.
std::FILE* open_file(const std::string& path, file_kind kind, std::uint64_t& size, std::string& reason);

}  // namespace kit::detail
