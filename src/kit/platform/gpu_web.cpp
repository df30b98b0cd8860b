// In a browser the renderer is WebGL's; whether it runs on a GPU only the renderer can say.
#include "kit/kit_internal.h"

namespace kit::detail {

bool machine_may_have_gpu() { return true; }

}  // namespace kit::detail
