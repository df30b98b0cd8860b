// Shared set-up for tests that draw or play through the kit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Starts the kit headless once per test process (offscreen screen, recorded
// sound, scripted input) in the game folder of the build.
void ensure_headless_kit();

// A temporary folder for fixture files, removed at the end of the process.
std::string test_temp_dir();

// Writes a fixture file and returns its path.
std::string write_fixture(const std::string& name, const std::string& content);

// Writes a w x h PNG fixture painted pixel by pixel (ARGB), with an alpha
// channel or as plain RGB, and returns its path.
std::string write_png_fixture(const std::string& name, int w, int h, bool alpha,
                              const std::function<std::uint32_t(int x, int y)>& paint);

// Relative luminance of an sRGB colour (0 .. 255 per channel), as the web's
// contrast ratio defines it, and the ratio of two such luminances (1 .. 21).
double relative_luminance(double r, double g, double b);
double contrast_ratio(double luminance_a, double luminance_b);

// Where the screen's pixels that `ink` picks lie within [left, right) x [top, bottom):
// their bounding box, empty (count 0) when there are none.
struct ink_box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    int count = 0;
};
ink_box find_ink(int left, int top, int right, int bottom, const std::function<bool(std::uint32_t pixel)>& ink);
