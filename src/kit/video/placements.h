// Plain placements (upright, unscaled, untinted pictures) put on the back
// screen by the kit's own loops rather than queued for SDL's software renderer.
#pragma once

#include "kit/kit_internal.h"

namespace kit::detail {

// Puts the cell of an ARGB8888 texture on the back screen at `target`:
// opaque, blended by its own alpha (`transparent`), or faded to `opacity`. The
// pixels, every byte, are SDL's for the same placement. False where the
// placement is not one of these, for SDL to draw.
bool place_ourselves(SDL_Texture* texture, const SDL_Rect& cell, const SDL_Rect& target, bool transparent,
                     Uint8 opacity);

}  // namespace kit::detail
