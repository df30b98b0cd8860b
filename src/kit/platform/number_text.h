// Numbers as text, the same characters on every system.
#pragma once

#include <string>

namespace kit {

// As printf's %.Ng with N = significant_digits, correctly rounded: Windows's
// C runtime rounds its own way, so each platform picks a library that does not.
std::string general_number_text(double value, int significant_digits);

}  // namespace kit
