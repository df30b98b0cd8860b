// The back screen every drawing goes to: one 640 x 480 RGB888 surface under
// SDL's software renderer. The window shows a copy of it and headless runs
// read it, so tests see exactly what players see. RGB888 rather than ARGB8888
// keeps blended pixels opaque in screenshots.
#include <SDL_image.h>

#include "kit/kit_internal.h"

namespace {

SDL_Surface* surface = nullptr;
SDL_Renderer* renderer = nullptr;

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
    renderer = nullptr;
    surface = nullptr;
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
