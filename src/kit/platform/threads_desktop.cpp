// Linux and Windows start threads as they please.
#include "kit/kit_internal.h"

namespace kit::detail {

bool threads_available() { return true; }

}  // namespace kit::detail
