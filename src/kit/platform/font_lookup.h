// Finding font files (fontconfig on Linux, the fonts folder on Windows), for the text calls and the debug overlay.
#pragma once

#include "kit/kit_internal.h"

namespace kit::detail {

// The font file for a face name; nullptr or "" asks for the Japanese-capable
// sans-serif face. Empty when none is found (fontconfig on Linux; the fonts
// folder, then the shipped font on Windows).
std::string find_font_file(const char* face);
// Lets fontconfig free what it holds (nothing to do on Windows).
void finish_font_lookup();

}  // namespace kit::detail
