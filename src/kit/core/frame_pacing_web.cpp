// In a browser the page's animation frames pace the game (kit/core/frame_loop_web.cpp):
// a frame never waits here, where waiting would hold the whole page still.
#include "kit/kit_internal.h"

namespace kit::detail {

void start_pacing() {}
void restart_pacing() {}
void wait_for_next_frame() {}

}  // namespace kit::detail
