// Windows cannot tell cheaply: the renderer itself says whether it is a software one.
#include "kit/kit_internal.h"

namespace kit::detail {

bool machine_may_have_gpu() { return true; }

}  // namespace kit::detail
