/*
 * Does the pixel work behind the generator's pictures: blending, shapes, copies with changed
 * geometry, and loading and saving through SDL. Shapes and draw end in image::blend, which clips
 * to the picture and mixes by alpha, so they may run past the edges. The geometry functions copy
 * through at, which has no bounds check, and return a new image, leaving the source as it was.
 */
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "line_walk.h"

rgba mix(rgba from, rgba to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    auto lerp = [t](int a, int b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

image::image(int w, int h, rgba fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

void image::blend(int x, int y, rgba c)
{
    // A fully transparent colour changes nothing, so shapes cannot erase; put can.
    if (!inside(x, y) || c.a == 0) return;
    rgba& d = at(x, y);
    if (c.a == 255) {
        d = c;
        return;
    }
    // Integer source-over so the same sources always give the same bytes.
    int sa = c.a, da = d.a * (255 - sa) / 255, oa = sa + da;
    if (oa == 0) {
        d = {0, 0, 0, 0};
        return;
    }
    // The two weights add up to oa, and oa / 2 rounds to nearest. Red 255 at alpha 128 over opaque
    // black: sa 128, da 127, oa 255, red 128.
    auto channel = [&](int s, int t) { return static_cast<std::uint8_t>((s * sa + t * da + oa / 2) / oa); };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), static_cast<std::uint8_t>(oa)};
}

void image::fill_rect(int x, int y, int w, int h, rgba c)
{
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) blend(i, j, c);
}

void image::fill_circle(int cx, int cy, int radius, rgba c) { fill_ellipse(cx, cy, radius, radius, c); }

void image::fill_ellipse(int cx, int cy, int rx, int ry, rgba c)
{
    if (rx <= 0 || ry <= 0) {
        blend(cx, cy, c);
        return;
    }
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i) {
            // The ellipse equation multiplied out to avoid division. It needs 64 bits: radii of
            // 300 already reach 8.1 billion.
            long long lhs = 1LL * i * i * ry * ry + 1LL * j * j * rx * rx;
            if (lhs <= 1LL * rx * rx * ry * ry + (rx * ry) / 2) blend(cx + i, cy + j, c);
        }
}

void image::line(int x0, int y0, int x1, int y1, rgba c)
{
    walk_line(x0, y0, x1, y1, [&](int x, int y) { blend(x, y, c); });
}

void image::frame_rect(int x, int y, int w, int h, rgba c)
{
    fill_rect(x, y, w, 1, c);
    fill_rect(x, y + h - 1, w, 1, c);
    // The sides skip the first and last row, or a translucent colour would be laid twice on the
    // corners.
    fill_rect(x, y + 1, 1, h - 2, c);
    fill_rect(x + w - 1, y + 1, 1, h - 2, c);
}

void image::vertical_gradient(int y0, int y1, rgba top, rgba bottom)
{
    // The share is counted from the unclipped y0, so a gradient starting above the picture keeps
    // its slope. For y0 = 0 and y1 = 5 the rows get 0, 0.25, 0.5, 0.75 and 1; a single row gets
    // the top colour.
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        fill_rect(0, y, width, 1, mix(top, bottom, float(y - y0) / float(std::max(1, y1 - y0 - 1))));
}

image scaled(const image& source, int factor)
{
    return resized_nearest(source, source.width * factor, source.height * factor);
}

image resized_nearest(const image& source, int w, int h)
{
    image out(w, h);
    // Picks source pixels by rounding down: 4 columns stretched to 6 read 0, 0, 1, 2, 2, 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = source.at(x * source.width / w, y * source.height / h);
    return out;
}

// The result is always w x h; what lies outside the source stays transparent.
image crop(const image& source, int x, int y, int w, int h)
{
    image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (source.inside(x + i, y + j)) out.at(i, j) = source.at(x + i, y + j);
    return out;
}

image flipped_x(const image& source)
{
    image out(source.width, source.height);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) out.at(source.width - 1 - x, y) = source.at(x, y);
    return out;
}

image flipped_y(const image& source)
{
    image out(source.width, source.height);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) out.at(x, source.height - 1 - y) = source.at(x, y);
    return out;
}

image rotated_quarters(const image& source, int quarters)
{
    image out = source;
    // Brings the count into 0 to 3, so -1 means three turns. Each turn is clockwise: the top-left
    // pixel goes to the top right.
    for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q) {
        image turned(out.height, out.width);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) turned.at(out.height - 1 - y, x) = out.at(x, y);
        out = turned;
    }
    return out;
}

image skewed(const image& source, int rise)
{
    int extra = rise < 0 ? -rise : rise;
    image out(source.width, source.height + extra);
    for (int x = 0; x < source.width; ++x) {
        // Adding extra keeps the shift from going negative: over 5 columns a rise of 4 gives 0 to
        // 4, and -4 gives 4 down to 0.
        int shift = rise * x / std::max(1, source.width - 1) + (rise < 0 ? extra : 0);
        for (int y = 0; y < source.height; ++y) out.at(x, y + shift) = source.at(x, y);
    }
    return out;
}

void draw(image& target, const image& source, int x, int y, int opacity)
{
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i) {
            rgba c = source.at(i, j);
            c.a = static_cast<std::uint8_t>(c.a * opacity / 255);
            target.blend(x + i, y + j, c);
        }
}

image load_png(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return {};
    image out(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            out.at(x, y) = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    SDL_FreeSurface(surface);
    return out;
}

// The surface borrows the picture's pixels instead of copying them, so the picture must outlive
// it, and freeing it leaves them alone. This relies on rgba being four bytes in r, g, b, a order.
static SDL_Surface* to_surface(const image& picture)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<rgba*>(picture.pixels.data()), picture.width, picture.height,
                                              32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
}

bool save_png(const image& picture, const std::string& path)
{
    SDL_Surface* surface = to_surface(picture);
    bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool save_jpg(const image& picture, const std::string& path, int quality)
{
    SDL_Surface* surface = to_surface(picture);
    bool ok = surface && IMG_SaveJPG(surface, path.c_str(), quality) == 0;
    SDL_FreeSurface(surface);
    return ok;
}
