// A page always has its canvas to draw on.
#include "kit/kit_internal.h"

namespace kit::detail {

bool no_display() { return false; }

}  // namespace kit::detail
