// Finding font files through fontconfig, for the text calls and the debug overlay.
#pragma once

#include "kit/kit_internal.h"

namespace kit::detail {

// The font file for a face name; nullptr or "" asks for the Japanese-capable
// sans-serif face. Empty when fontconfig finds nothing.
std::string find_font_file(const char* face);
// Lets fontconfig free what it holds; the next lookup starts it again.
void finish_font_lookup();

}  // namespace kit::detail
