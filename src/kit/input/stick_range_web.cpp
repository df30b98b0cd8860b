// A browser reports a stick from -1 to 1, which SDL scales by 32767 either
// way: held fully left it reads -32767, where a desktop pad reads -32768.
#include "kit/kit_internal.h"

namespace kit::detail {

int axis_full_left() { return -32767; }

}  // namespace kit::detail
