// A desktop window has no page canvas: its own surface or SDL's renderer shows the frames.
#include "kit/kit_internal.h"

namespace kit::detail {

bool show_on_page_canvas(const SDL_Surface*) { return false; }

}  // namespace kit::detail
