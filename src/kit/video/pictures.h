// Loaded pictures and the textures drawn from them.
#pragma once

#include "kit/kit_internal.h"

namespace kit::detail {

// A picture ready to draw: the texture of its sheet in the wanted form and the
// cell inside it (already mirrored when asked for a mirrored texture).
struct picture_view {
    SDL_Texture* texture = nullptr;
    SDL_Rect cell{};
};

// False for -1, 0 and unknown handles.
bool find_picture(int handle, bool transparent, bool mirrored, picture_view& view);

// Once per frame, after it is shown: a slice of the pictures the game will
// draw soon is decoded (kit::prepare_pictures). A frame the window never
// shows (a browser making up steps) leaves the slice to the one it shows.
void decode_pictures_ahead(bool frame_shown = true);

// Once per frame: the drawable forms of large pictures not drawn for a while
// are let go; such a picture is decoded again from its file when next drawn.
void forget_unused_pictures();

}  // namespace kit::detail
