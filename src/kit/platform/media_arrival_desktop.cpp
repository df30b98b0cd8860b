// On the desktop the game's files are installed with it: none is ever on its way.
#include "kit/platform/media_arrival.h"

namespace kit::detail {

bool file_pending(const std::string&) { return false; }
bool file_growing(const std::string&) { return false; }
void show_waiting(bool) {}

}  // namespace kit::detail
