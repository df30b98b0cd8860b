// The page's game is built without threads: starting one would abort it.
#include "kit/kit_internal.h"

namespace kit::detail {

bool threads_available() { return false; }

}  // namespace kit::detail
