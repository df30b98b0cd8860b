// WebAssembly's memory only grows: there is nothing to give back to the system.
#include "kit/kit_internal.h"

namespace kit::detail {

void release_large_blocks_at_once() {}

}  // namespace kit::detail
