// The page's canvas: it keeps the game's own 640 x 480 pixels, which the page
// scales itself (packaging/web/page/fitting.js); a page has no
// display to find missing, and its tab shows the page's own icon.
#include "kit/kit_internal.h"

namespace kit::detail {

bool no_display() { return false; }

void prepare_display() {}

// No room beyond the game's own size: the window is the canvas, at 1x.
desktop_room room_on_display(int) { return desktop_room{}; }

bool window_keeps_executable_icon() { return true; }

// Resizable, SDL would set the canvas's own size to the size the page shows it
// at, and the game's picture would land in a corner of it.
Uint32 window_flags() { return 0; }

}  // namespace kit::detail
