// Plain placements by the kit's own loops. Tiles, backgrounds, pages and
// sprites are most of what a frame draws; SDL's software renderer queues each
// and blits it a pixel at a time through general code, which in a page costs
// several times what a loop made for the one case does. Each loop here is the
// arithmetic of SDL's blitter for its case onto the RGB888 back screen, to the
// byte (the screen's unused top byte included), and the tests hold them to it.
#include "kit/video/placements.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace kit::detail;

bool placing_ourselves = true;

// The part of `target` on the back screen and where it starts in `cell`; false
// when none of it is.
bool on_screen(const SDL_Surface* screen, const SDL_Rect& cell, const SDL_Rect& target, SDL_Rect& shown, SDL_Rect& from)
{
    const SDL_Rect whole{0, 0, screen->w, screen->h};
    if (!SDL_IntersectRect(&target, &whole, &shown)) return false;
    from = SDL_Rect{cell.x + shown.x - target.x, cell.y + shown.y - target.y, shown.w, shown.h};
    return true;
}

// Opaque: the colour without the alpha (SDL's mask from ARGB to RGB888), two
// pixels a 64-bit word.
void copy_row(const Uint8* in, Uint8* out, int width)
{
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        std::uint64_t two;
        std::memcpy(&two, in + x * 4, 8);
        two &= 0x00ffffff00ffffffu;
        std::memcpy(out + x * 4, &two, 8);
    }
    if (x == width) return;
    Uint32 one;
    std::memcpy(&one, in + x * 4, 4);
    one &= 0x00ffffffu;
    std::memcpy(out + x * 4, &one, 4);
}

// By its own alpha: SDL's per-pixel blend for 32-bit RGB as the desktop runs it
// (its MMX blitter): each channel is the picture's times alpha plus the
// screen's times (255 - alpha), each product divided by 256 and truncated; the
// top byte takes 255 for the picture's share. An opaque pixel is copied whole,
// alpha and all, and a clear one is left out. (SDL's plain C blitter, which a
// page would otherwise run, rounds otherwise: here every platform agrees.)
Uint32 over(Uint32 source, Uint32 under)
{
    const Uint32 a = source >> 24;
    if (a == 0) return under;
    if (a == 255) return source;
    const Uint32 keep = 255 - a;
    const Uint32 red_blue = ((source & 0xff00ffu) * a >> 8 & 0xff00ffu) + ((under & 0xff00ffu) * keep >> 8 & 0xff00ffu);
    const Uint32 green = ((source >> 8 & 0xffu) * a >> 8) + ((under >> 8 & 0xffu) * keep >> 8);
    const Uint32 alpha = (a * 255 >> 8) + ((under >> 24) * keep >> 8);
    return alpha << 24 | red_blue | green << 8;
}

void blend_row(const Uint8* in, Uint8* out, int width)
{
    const auto* source = reinterpret_cast<const Uint32*>(in);
    auto* under = reinterpret_cast<Uint32*>(out);
    for (int x = 0; x < width; ++x) under[x] = over(source[x], under[x]);
}

// Red and blue side by side, each times `a` (at most 255 x 255 in its 16 bits)
// and divided by 255, truncated: (x + 1 + x / 256) / 256 is exact that far.
Uint32 red_blue_times(Uint32 rgb, Uint32 a)
{
    const Uint32 products = (rgb & 0x00ff00ffu) * a;
    return ((products + 0x00010001u + ((products >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

Uint32 green_times(Uint32 rgb, Uint32 a) { return ((rgb >> 8) & 0xffu) * a / 255; }

// Faded: SDL's general blitter for an opacity, which scales each pixel's alpha
// by it, the colour by that alpha, and keeps (255 - alpha) of the screen, each
// product divided by 255 and truncated; the top byte ends clear. `faded` holds
// each alpha scaled by the opacity.
void fade_row(const Uint8* in, Uint8* out, int width, const Uint32 (&faded)[256])
{
    const auto* source = reinterpret_cast<const Uint32*>(in);
    auto* under = reinterpret_cast<Uint32*>(out);
    for (int x = 0; x < width; ++x) {
        const Uint32 a = faded[source[x] >> 24];
        if (a == 0) continue;  // the screen keeps its pixel whole (most of an overlay is clear)
        const Uint32 keep = 255 - a;
        under[x] = (red_blue_times(source[x], a) + red_blue_times(under[x], keep)) |
                   (green_times(source[x], a) + green_times(under[x], keep)) << 8;
    }
}

}  // namespace

namespace kit::detail {

bool place_ourselves(SDL_Texture* texture, const SDL_Rect& cell, const SDL_Rect& target, bool transparent,
                     Uint8 opacity)
{
    SDL_Surface* screen = screen_surface();
    const draw_state& s = current_draw_state();
    Uint32 format = 0;
    if (!placing_ourselves || !screen || s.red != 255 || s.green != 255 || s.blue != 255) return false;
    if (!transparent && opacity < 255) return false;  // rare: SDL's
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_Rect shown{}, from{};
    if (!on_screen(screen, cell, target, shown, from)) return true;
    SDL_RenderFlush(screen_renderer());  // what was queued before lies under this
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &from, &pixels, &pitch) != 0) return false;
    Uint32 faded[256];
    if (opacity < 255)
        for (Uint32 a = 0; a < 256; ++a) faded[a] = a * opacity / 255;
    for (int y = 0; y < shown.h; ++y) {
        const auto* in = static_cast<const Uint8*>(pixels) + y * pitch;
        auto* out = static_cast<Uint8*>(screen->pixels) + (shown.y + y) * screen->pitch + shown.x * 4;
        if (!transparent) copy_row(in, out, shown.w);
        else if (opacity == 255) blend_row(in, out, shown.w);
        else fade_row(in, out, shown.w, faded);
    }
    SDL_UnlockTexture(texture);
    return true;
}

void draw_placements_ourselves(bool on) { placing_ourselves = on; }

}  // namespace kit::detail
