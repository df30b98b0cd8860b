// Pixel-art pieces of the world, painted at the low art resolution (320 x 240, shown twice as big).
#pragma once

#include "image.h"
#include "sources.h"

inline constexpr int art_w = 320, art_h = 240, art_scale = 2;

// A fixed hash: every speck of rock and star lands in the same place on every build.
unsigned noise(int a, int b, int seed);
int smooth_noise(int x, int step, int amplitude, int seed);

struct cave_mood {
    rgba sky_top, sky_bottom, far, mid, near, glow;
};
// 0 the first caves (warm earth), 1 the deeper caves (blue crystal), 2 the spider's lair (dark red), 3 the title.
cave_mood mood(const palette& p, int which);

void starfield(image& art, const palette& p, int seed, int count, int shift_x);
void planet(image& art, const palette& p, int cx, int cy, int radius);
void ridge(image& art, rgba colour, int base, int amplitude, int step, int seed, bool from_top);
void stalactites(image& art, rgba colour, int base, int seed, bool hanging);
void crystals(image& art, const cave_mood& m, int seed, int count, int twinkle);
void cave_backdrop(image& art, const cave_mood& m, int seed);
void cave_floor(image& art, const cave_mood& m, int top, int seed);

// The explorer's little ship, facing right, centred on (x, y); `flame` 0..3 flickers the engine.
void ship(image& art, const palette& p, int x, int y, int flame, bool alarm = false);
void ship_fragment(image& art, const palette& p, int x, int y, int kind, int spin);
void explosion(image& art, const palette& p, int cx, int cy, int radius, int seed);
void smoke(image& art, const palette& p, int cx, int cy, int radius, int seed);
void falling_spark(image& art, const palette& p, int x, int y, int trail, rgba head);
// A figure of a few pixels for the far shots; pose 0 stands, 1 falls, 2 crouches, 3 waves.
void tiny_explorer(image& art, const palette& p, int x, int y, int pose);
void spider_shadow(image& art, rgba colour, int cx, int cy, int size, int seed);
