// On the desktop the C++ library's to_chars, which msvcrt's printf is not.
#include <charconv>

#include "kit/platform/number_text.h"

namespace kit {

std::string general_number_text(double value, int significant_digits)
{
    char text[40];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, significant_digits).ptr;
    return std::string(text, end);
}

}  // namespace kit
