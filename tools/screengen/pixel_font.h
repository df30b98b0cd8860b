// Hand-drawn pixel capitals for the big words of the screens and the logo.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image.h"

struct pixel_font {
    std::map<char, std::vector<std::string>> glyphs;
    int glyph_height = 0;
};

pixel_font read_pixel_font(const std::string& path);

// The word's ink as an opaque white mask, each ink pixel a block of `unit` pixels.
image word_mask(const pixel_font& font, const std::string& word, int unit, int gap_units = 1);

// How big words are dressed: a vertical ink gradient, a bevel, an outline and a drop shadow.
struct lettering_style {
    rgba top, bottom, highlight, outline, shadow;
    int outline_px = 1;
    int shadow_dx = 2, shadow_dy = 2;
    int unit = 1;
};

image styled_word(const pixel_font& font, const std::string& word, const lettering_style& style);
