// The Windows heap returns large blocks to the system by itself.
#include "kit/kit_internal.h"

namespace kit::detail {

void release_large_blocks_at_once() {}

}  // namespace kit::detail
