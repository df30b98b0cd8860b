// Showing the back screen through the window's own surface (shared memory on
// X11): each game pixel becomes a whole-number block, the rest is black. This
// is what a machine without a GPU gets instead of a software-rasterised renderer.
#include <algorithm>
#include <cstring>

#include "kit/kit_internal.h"

namespace {

SDL_Surface* last_target = nullptr;
int last_w = 0, last_h = 0;

bool same_pixel_layout(const SDL_Surface* from, const SDL_Surface* to)
{
    const SDL_PixelFormat* a = from->format;
    const SDL_PixelFormat* b = to->format;
    return a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}

// Each source row is widened once, then copied down for the block's other rows.
void scale_by_whole_number(const SDL_Surface* from, SDL_Surface* to, const kit::screen_rect& place, int factor)
{
    for (int y = 0; y < from->h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
        auto* first = static_cast<Uint8*>(to->pixels) + (place.y + y * factor) * to->pitch + place.x * 4;
        auto* out = reinterpret_cast<Uint32*>(first);
        if (factor == 2) {
            for (int x = 0; x < from->w; ++x) out[2 * x] = out[2 * x + 1] = in[x];
        } else {
            for (int x = 0; x < from->w; ++x) std::fill_n(out + x * factor, factor, in[x]);
        }
        for (int copy = 1; copy < factor; ++copy)
            std::memcpy(first + copy * to->pitch, first, std::size_t(place.w) * 4);
    }
}

}  // namespace

namespace kit::detail {

void forget_window_surface() { last_target = nullptr; }

bool show_on_window_surface(SDL_Window* window, SDL_Surface* screen, bool whole_window)
{
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return false;
    const screen_rect place = letterbox(target->w, target->h);
    if (target != last_target || target->w != last_w || target->h != last_h) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        last_target = target;
        last_w = target->w;
        last_h = target->h;
        whole_window = true;
    }
    const int factor = place.w / screen_width;
    if (place.w > 0 && factor >= 1 && place.w == factor * screen_width && place.h == factor * screen_height &&
        same_pixel_layout(screen, target) && !SDL_MUSTLOCK(target)) {
        scale_by_whole_number(screen, target, place, factor);
    } else {
        SDL_Rect rect{place.x, place.y, place.w, place.h};
        SDL_BlitScaled(screen, nullptr, target, &rect);
    }
    if (whole_window) return SDL_UpdateWindowSurface(window) == 0;
    SDL_Rect shown{place.x, place.y, place.w, place.h};
    return SDL_UpdateWindowSurfaceRects(window, &shown, 1) == 0;
}

}  // namespace kit::detail
