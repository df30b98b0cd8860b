// An RGBA picture in memory: the artgen's drawing surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const rgba&) const = default;
};

struct canvas {
    int width = 0;
    int height = 0;
    std::vector<rgba> pixels;

    canvas() = default;
    canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    rgba at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Paints c over the pixel with ordinary alpha blending; outside pixels are ignored.
void blend_pixel(canvas& target, int x, int y, rgba c);

// Copies every pixel of src to (x, y); transparent pixels of src stay out.
void paste(canvas& target, const canvas& src, int x, int y);

// Nearest-neighbour enlargement: pixel art must stay crisp.
canvas scaled(const canvas& src, int factor);

// Rings every opaque figure with one pixel of colour c, so it reads on any background.
void outline(canvas& target, rgba c);

// Writes a PNG, creating the folders on the way; throws on failure.
void save_png(const canvas& picture, const std::string& path);
