// A Windows session always has its desktop to open the window on.
#include "kit/kit_internal.h"

namespace kit::detail {

bool no_display() { return false; }

}  // namespace kit::detail
