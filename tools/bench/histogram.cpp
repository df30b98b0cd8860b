// The frame-interval histogram: half-millisecond bins on a logarithmic count
// scale, the 16.7 +/- 2 ms band in green, intervals over 33 ms in red.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench.h"
#include "kit/platform/font_lookup.h"

namespace {

// Both ends of the plot come from these margins: 800 - 60 - 20 leaves 720 pixels across and 400 -
// 40 - 50 leaves 310 up.
constexpr int width = 800, height = 400;
constexpr int left = 60, right = 20, top = 40, bottom = 50;
// The tick loop has its own literal 40 for the end of the axis, so a change of last_ms must be
// made there too.
constexpr double bin_ms = 0.5, last_ms = 40.0;
constexpr double frame_ms = 1000.0 / 60.0, band_ms = 2.0, long_ms = 33.0;

void fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
}

// Draws nothing when the font is null, so the chart can be written without its words. The rendered
// text is a surface of its own and is freed here once copied.
void label(SDL_Surface* s, TTF_Font* font, const std::string& text, int x, int y)
{
    if (!font) return;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{20, 20, 20, 255});
    if (!drawn) return;
    SDL_Rect at{x, y, drawn->w, drawn->h};
    SDL_BlitSurface(drawn, nullptr, s, &at);
    SDL_FreeSurface(drawn);
}

}  // namespace

// Counts the intervals into bins, paints bars, axes and words on a surface in memory, and saves
// that as a PNG. False means that the surface could not be made or the file not written; a missing
// font does not fail it.
bool write_interval_histogram(const std::vector<double>& intervals_ms, const std::string& path)
{
    // 40 / 0.5 gives 80 bins, and one more collects everything from 40 ms up.
    const int bins = static_cast<int>(last_ms / bin_ms) + 1;
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    // 16.7 / 0.5 is 33.4, so that interval goes to bin 33 (16.5 to 17 ms); 100 ms would be bin 200
    // and is clamped to 80, which keeps the index inside counts.
    for (double t : intervals_ms)
        ++counts[static_cast<std::size_t>(std::clamp(static_cast<int>(t / bin_ms), 0, bins - 1))];
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    fill(s, 0, 0, width, height, 255, 255, 255);
    const int plot_w = width - left - right, plot_h = height - top - bottom;
    // At least 1, so that scale is above zero even without intervals.
    const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    const double scale = std::log10(most + 1.0);
    // Whole pixels: 720 / 81 gives 8, so the bars end 72 pixels short of the axis line.
    const int bar_w = plot_w / bins;
    for (int i = 0; i < bins; ++i) {
        if (counts[std::size_t(i)] == 0) continue;
        // One is added before the logarithm so that a count of 1 still has height: with a highest
        // count of 999 the scale is 3, a count of 9 gets 103 of the 310 pixels and a count of 1
        // gets 31.
        const int h = std::max(1, static_cast<int>(plot_h * std::log10(counts[std::size_t(i)] + 1.0) / scale));
        const double from = i * bin_ms;
        // A bin is green if it overlaps the band at all: 14.67 to 18.67 ms colours the bins
        // starting at 14.5 up to 18.5.
        const bool in_band = from + bin_ms > frame_ms - band_ms && from < frame_ms + band_ms;
        const bool long_frame = from >= long_ms;
        fill(s, left + i * bar_w, top + plot_h - h, std::max(1, bar_w - 1), h,
             long_frame ? 200
             : in_band  ? 40
                        : 120,
             long_frame ? 40
             : in_band  ? 160
                        : 120,
             long_frame ? 40
             : in_band  ? 60
                        : 120);
    }
    fill(s, left, top + plot_h, plot_w, 1, 0, 0, 0);
    fill(s, left, top, 1, plot_h, 0, 0, 0);
    TTF_Font* font = nullptr;
    const bool ttf = TTF_WasInit() || TTF_Init() == 0;
    const std::string file = kit::detail::find_font_file("DejaVu Sans");
    if (ttf && !file.empty()) font = TTF_OpenFont(file.c_str(), 13);
    for (int ms = 0; ms <= 40; ms += 5) {
        // Uses the bars' own step, not plot_w, so each tick stands at the left edge of its bin: 20
        // ms is bin 40, at 60 + 320 = 380.
        const int x = left + static_cast<int>(ms / bin_ms) * bar_w;
        fill(s, x, top + plot_h, 1, 5, 0, 0, 0);
        label(s, font, std::to_string(ms), x - 6, top + plot_h + 8);
    }
    char title[160];
    std::snprintf(title, sizeof title,
                  "intervals between frames, %zu frames (ms; count on a log scale; green: 16.7 +/- 2 ms)",
                  intervals_ms.size());
    label(s, font, title, left, 12);
    label(s, font, "frame interval, ms", left + plot_w / 2 - 50, height - 22);
    label(s, font, std::to_string(most), 8, top - 6);
    if (font) TTF_CloseFont(font);
    const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return saved;
}
