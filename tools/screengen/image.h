// A plain RGBA picture that the generator paints into; SDL only loads and saves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const rgba&) const = default;
};

inline rgba with_alpha(rgba c, int a)
{
    c.a = static_cast<std::uint8_t>(a);
    return c;
}
rgba mix(rgba from, rgba to, float t);

struct image {
    int width = 0;
    int height = 0;
    std::vector<rgba> pixels;

    image() = default;
    image(int w, int h, rgba fill = {0, 0, 0, 0});
    bool empty() const { return width == 0 || height == 0; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    rgba at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }

    // Source-over blending; the only way paint lands on a picture.
    void blend(int x, int y, rgba c);
    void put(int x, int y, rgba c)
    {
        if (inside(x, y)) at(x, y) = c;
    }
    void fill_rect(int x, int y, int w, int h, rgba c);
    void fill_circle(int cx, int cy, int radius, rgba c);
    void fill_ellipse(int cx, int cy, int rx, int ry, rgba c);
    void line(int x0, int y0, int x1, int y1, rgba c);
    void frame_rect(int x, int y, int w, int h, rgba c);
    void vertical_gradient(int y0, int y1, rgba top, rgba bottom);
};

// Nearest-neighbour scaling keeps the pixel-art edges hard.
image scaled(const image& source, int factor);
image resized_nearest(const image& source, int w, int h);
image crop(const image& source, int x, int y, int w, int h);
image flipped_x(const image& source);
image flipped_y(const image& source);
image rotated_quarters(const image& source, int quarters);
// Columns slide down by up to `rise` pixels from left to right: a tilt that keeps pixels whole.
image skewed(const image& source, int rise);

// Draws `source` with its top-left at (x, y), blending by its alpha.
void draw(image& target, const image& source, int x, int y, int opacity = 255);

image load_png(const std::string& path);  // empty image when unreadable
bool save_png(const image& picture, const std::string& path);
bool save_jpg(const image& picture, const std::string& path, int quality);
