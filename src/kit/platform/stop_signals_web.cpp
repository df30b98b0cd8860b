// A page has no signals to stop it: closing the tab ends it all at once.
#include "kit/kit_internal.h"

namespace kit::detail {

void install_stop_signals() { reset_stop_signals(); }
void remove_stop_signals() {}

}  // namespace kit::detail
