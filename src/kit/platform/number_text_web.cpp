// The browser's C++ library has no floating-point to_chars yet; its C library's
// printf (musl's) rounds correctly, as glibc's does.
#include <cstdio>

#include "kit/platform/number_text.h"

namespace kit {

std::string general_number_text(double value, int significant_digits)
{
    char text[40];
    const int length = std::snprintf(text, sizeof text, "%.*g", significant_digits, value);
    return std::string(text, length > 0 ? std::size_t(length) : 0);
}

}  // namespace kit
