// The back screen every drawing goes to: one 640 x 480 RGB888 surface under
// SDL's software renderer. The window shows a copy of it and headless runs
// read it, so tests see exactly what players see. RGB888 rather than ARGB8888
// keeps blended pixels opaque in screenshots.
#include <SDL_image.h>

#include <cstring>

#include "kit/kit_internal.h"

namespace {

SDL_Surface* surface = nullptr;
SDL_Renderer* renderer = nullptr;

// Where the frame the window shows is: a frame drawn and never shown must not
// become the paused picture or a repaint, as if the player had seen it.
enum class shown_frame_place { back_screen, kept_copy, lost };
shown_frame_place shown = shown_frame_place::back_screen;
SDL_Surface* kept = nullptr;  // made the first time a frame may go unshown

void copy_pixels(const SDL_Surface* from, SDL_Surface* to)
{
    const auto* in = static_cast<const Uint8*>(from->pixels);
    auto* out = static_cast<Uint8*>(to->pixels);
    for (int y = 0; y < from->h; ++y) std::memcpy(out + y * to->pitch, in + y * from->pitch, std::size_t(from->w) * 4);
}

}  // namespace

namespace kit::detail {

bool open_screen()
{
    surface = SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        close_screen();
        return false;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

void close_screen()
{
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (kept) SDL_FreeSurface(kept);
    renderer = nullptr;
    surface = nullptr;
    kept = nullptr;
    shown = shown_frame_place::back_screen;
}

void keep_shown_frame()
{
    if (shown != shown_frame_place::back_screen || !surface) return;
    if (!kept) kept = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!kept) return;
    SDL_RenderFlush(renderer);
    copy_pixels(surface, kept);
    shown = shown_frame_place::kept_copy;
}

void note_frame_shown(bool shown_now)
{
    if (shown_now) shown = shown_frame_place::back_screen;
    else if (shown == shown_frame_place::back_screen) shown = shown_frame_place::lost;
}

void put_back_shown_frame()
{
    if (shown != shown_frame_place::kept_copy) return;
    SDL_RenderFlush(renderer);
    copy_pixels(kept, surface);
    shown = shown_frame_place::back_screen;
}

// Black, as SDL's renderer would clear it (black is 0 in RGB888), in one
// memset: SDL's fill writes a pixel at a time, which costs a page most of a
// millisecond a frame.
void clear_screen()
{
    if (!surface) return;
    SDL_RenderFlush(renderer);
    std::memset(surface->pixels, 0, std::size_t(surface->pitch) * std::size_t(surface->h));
}

SDL_Surface* screen_surface() { return surface; }
SDL_Renderer* screen_renderer() { return renderer; }

}  // namespace kit::detail

namespace kit {

std::uint32_t screen_pixel(int x, int y)
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    SDL_RenderFlush(renderer);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x] & 0xffffff;
}

bool save_screen_png(const std::string& path)
{
    if (!surface) return false;
    SDL_RenderFlush(renderer);
    return IMG_SavePNG(surface, path.c_str()) == 0;
}

}  // namespace kit
