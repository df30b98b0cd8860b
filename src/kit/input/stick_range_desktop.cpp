// A desktop pad's axis spans SDL's whole range: fully left is -32768.
#include "kit/kit_internal.h"

namespace kit::detail {

int axis_full_left() { return -32768; }

}  // namespace kit::detail
