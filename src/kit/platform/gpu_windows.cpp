// Windows cannot tell cheaply: the renderer itself says whether it is a software one.
#include "kit/kit_internal.h"

namespace kit::detail {

std::string why_no_renderer() { return ""; }

}  // namespace kit::detail
