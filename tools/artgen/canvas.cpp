/*
 * Composes pictures pixel by pixel and writes them to disk. Drawing with transparency goes through
 * blend_pixel, which paste calls for each source pixel, while scaled and outline store colours
 * directly. save_png copies the finished canvas into an SDL surface and throws if that or the
 * encoding fails.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <stdexcept>

void blend_pixel(canvas& target, int x, int y, rgba c)
{
    if (!target.inside(x, y) || c.a == 0) return;
    rgba& d = target.at(x, y);
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // Integer blending keeps the output byte-identical on every machine.
    const int sa = c.a, da = d.a * (255 - sa) / 255, oa = sa + da;
    auto mix = [&](int s, int t) { return static_cast<std::uint8_t>((s * sa + t * da) / oa); };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<std::uint8_t>(oa)};
}

void paste(canvas& target, const canvas& src, int x, int y)
{
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) blend_pixel(target, x + sx, y + sy, src.at(sx, sy));
}

canvas scaled(const canvas& src, int factor)
{
    canvas out(src.width * factor, src.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = src.at(x / factor, y / factor);
    return out;
}

void outline(canvas& target, rgba c)
{
    // Neighbours are tested on this copy. Reading the target itself would count freshly painted
    // ring pixels as solid and let the ring spread right and down.
    const canvas before = target;
    auto solid = [&](int x, int y) { return before.inside(x, y) && before.at(x, y).a > 0; };
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            if (!solid(x, y) && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                target.at(x, y) = c;
}

void save_png(const canvas& picture, const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("surface: ") + SDL_GetError());
    for (int y = 0; y < picture.height; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width * 4.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < picture.width; ++x) {
            // Fully transparent pixels are stored as zero so equal pictures give equal bytes.
            rgba p = picture.at(x, y);
            if (p.a == 0) p = {};
            row[x * 4 + 0] = p.r;
            row[x * 4 + 1] = p.g;
            row[x * 4 + 2] = p.b;
            row[x * 4 + 3] = p.a;
        }
    }
    const int rc = IMG_SavePNG(surface, path.c_str());
    // Freed before rc is tested, so the throw below does not leak the surface.
    SDL_FreeSurface(surface);
    if (rc != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}
