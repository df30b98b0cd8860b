/*
 * Paints the caves, sky, ship and effects straight into an image the caller owns, later strokes
 * covering earlier ones. Variety comes from noise, a pure hash of its arguments: callers pass an
 * item's index, a number that separates its traits, and a seed, so position, size and colour are
 * drawn independently yet repeat exactly. smooth_noise builds rolling outlines on top of it, which
 * ridge and cave_floor use. A cave_mood supplies matching colours to the cave painters, and
 * crystals relies on finding those exact colours already on the canvas, so it has to follow the
 * rock.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

// Unsigned arithmetic wraps by definition, so negative coordinates and large products are fine and
// give the same value everywhere int has 32 bits. Changing a constant would move every star, rock
// and crystal.
unsigned noise(int a, int b, int seed)
{
    unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u +
                 static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Gives a height from 0 to `amplitude`, both included, with a fixed random value at each multiple
// of `step` and a smooth curve between. `step` must be at least 1.
int smooth_noise(int x, int step, int amplitude, int seed)
{
    // Rounds down for negative x too, which keeps t within 0 to step - 1. With step 10, x = -1
    // gives cell -1 and t = 9.
    int cell = x >= 0 ? x / step : (x - step + 1) / step;
    int t = x - cell * step;
    int a = static_cast<int>(noise(cell, 0, seed) % 1001), b = static_cast<int>(noise(cell + 1, 0, seed) % 1001);
    // Smoothstep between two fixed heights keeps the rock outlines rounded, not jagged.
    long long s = 1LL * t * t * (3 * step - 2 * t);
    // s runs from 0 to step cubed, so the two weights always add up to step cubed, which the next
    // line divides out. With step 10 and t = 5, s is 500 of 1000 and both ends count equally.
    long long v = a * (1LL * step * step * step - s) + b * s;
    return static_cast<int>(v * amplitude / (1000LL * step * step * step));
}

// Fields are filled in the order sky top, sky bottom, far, mid, near, glow. An unlisted number
// gets the same colours as 3.
cave_mood mood(const palette& p, int which)
{
    switch (which) {
    case 0: return {p("void"), mix(p("earth2"), p("night"), 0.45f), p("earth0"), p("earth1"), p("rock0"), p("amber")};
    case 1: return {p("void"), p("dusk"), p("deep"), mix(p("steel"), p("rock1"), 0.6f), p("rock0"), p("sky")};
    case 2:
        return {p("void"),  mix(p("alarm"), p("blood"), 0.6f),
                p("blood"), mix(p("violet"), p("rock1"), 0.55f),
                p("rock0"), p("ember")};
    default: return {p("void"), p("dusk"), p("night"), p("rock1"), p("rock0"), p("amber")};
    }
}

void starfield(image& art, const palette& p, int seed, int count, int shift_x)
{
    for (int i = 0; i < count; ++i) {
        // Stars fall into three depths that move by one, two or three thirds of `shift_x`: a shift
        // of 30 moves them 10, 20 or 30 pixels.
        int x = static_cast<int>(noise(i, 1, seed) % (art.width + 64)) - shift_x * int(1 + i % 3) / 3;
        // The second modulo brings negative positions back in, so a star leaving on the left
        // returns on the right.
        x = ((x % art.width) + art.width) % art.width;
        int y = static_cast<int>(noise(i, 2, seed) % art.height);
        // Of ten values, six give a dim star, three a bright one and one a gold star with a faint
        // cross.
        unsigned kind = noise(i, 3, seed) % 10;
        rgba c = kind < 6 ? p("steel") : kind < 9 ? p("ice") : p("gold");
        art.put(x, y, c);
        if (kind == 9) {
            art.blend(x - 1, y, with_alpha(c, 120));
            art.blend(x + 1, y, with_alpha(c, 120));
            art.blend(x, y - 1, with_alpha(c, 120));
            art.blend(x, y + 1, with_alpha(c, 120));
        }
    }
}

void planet(image& art, const palette& p, int cx, int cy, int radius)
{
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x) {
            int d2 = x * x + y * y;
            if (d2 > radius * radius) continue;
            // Bands run slightly tilted; cave mouths are dark blots; light comes from the upper left.
            int band = (y * 3 + x / 2 + radius * 8) / std::max(1, radius / 3);
            // The radius * 8 in the band sum outweighs the most negative y * 3 + x / 2, so the
            // remainder is never negative. At radius 90 a band is about 10 rows deep.
            rgba c = band % 3 == 0   ? p("planet2")
                     : band % 3 == 1 ? p("planet1")
                                     : mix(p("planet1"), p("planet2"), 0.5f);
            // Dark blots are blocks of 5 x 4 pixels, about one in eleven. The 400 keeps the
            // division off negative numbers, up to that radius, so blocks at the centre are not
            // doubled in size.
            if (noise((x + 400) / 5, (y + 400) / 4, 91) % 11 == 0) c = p("planet0");
            // Distance from a light point up and to the left gives a curved terminator.
            float lx = float(x) + 0.45f * radius, ly = float(y) + 0.45f * radius;
            float dark = std::sqrt(lx * lx + ly * ly) / float(radius);
            // `dark` is the distance from the light point in radii: about 0.64 at the centre and
            // 1.64 at the lower right rim. The larger limit must be tested first, or the deep
            // shadow would never be reached.
            if (dark > 1.3f) c = mix(c, p("void"), 0.6f);
            else if (dark > 1.05f) c = mix(c, p("planet0"), 0.55f);
            // Only the two outermost pixels on the lit side get the bright rim; this comes last so
            // that it covers bands and blots.
            if (d2 > (radius - 2) * (radius - 2) && dark < 0.8f) c = p("lilac");
            art.put(cx + x, cy + y, c);
        }
    // A thin haze ring makes it read as a world with air, not a disc.
    for (int a = 0; a < 720; ++a) {
        // Half-degree steps keep the ring closed: at radius 90 they are about 0.8 pixels apart.
        double t = a * 3.14159265358979 / 360.0;
        int x = cx + static_cast<int>(std::lround(std::cos(t) * (radius + 2)));
        int y = cy + static_cast<int>(std::lround(std::sin(t) * (radius + 2)));
        // Y grows downwards, so a low sum of cosine and sine means the upper left. The limit of
        // 0.2 carries the haze slightly past half the circle.
        if (std::cos(t) + std::sin(t) < 0.2) art.blend(x, y, with_alpha(p("lilac"), 90));
    }
}

// A broad wave plus a finer one a quarter as high. Heights run from base to base + amplitude +
// amplitude / 4, so base 40 and amplitude 30 give 40 to 77. The + 1 keeps the finer step above
// zero.
void ridge(image& art, rgba colour, int base, int amplitude, int step, int seed, bool from_top)
{
    for (int x = 0; x < art.width; ++x) {
        int h = base + smooth_noise(x, step, amplitude, seed) + smooth_noise(x, step / 3 + 1, amplitude / 4, seed + 7);
        if (from_top) art.fill_rect(x, 0, 1, h, colour);
        else art.fill_rect(x, art.height - h, 1, h, colour);
    }
}

// One spike per 14 columns, shifted by up to 9, with two extra to cover the right edge. `base` is
// where the spike's root lies, counted from the top if hanging and from the bottom if standing.
void stalactites(image& art, rgba colour, int base, int seed, bool hanging)
{
    for (int i = 0; i < art.width / 14 + 2; ++i) {
        int x = i * 14 + static_cast<int>(noise(i, 5, seed) % 10);
        int len = 6 + static_cast<int>(noise(i, 6, seed) % 22);
        int half = 2 + static_cast<int>(noise(i, 7, seed) % 4);
        for (int k = 0; k < len; ++k) {
            // The spike narrows towards its tip but ends 3 pixels wide: with half 4 and length 8,
            // w goes from 4 down to 1.
            int w = half - half * k / len;
            int y = hanging ? base + k : art.height - base - k;
            art.fill_rect(x - w, y, 2 * w + 1, 1, colour);
        }
    }
}

void crystals(image& art, const cave_mood& m, int seed, int count, int twinkle)
{
    for (int i = 0; i < count; ++i) {
        int x = static_cast<int>(noise(i, 11, seed) % art.width);
        int y = static_cast<int>(noise(i, 12, seed) % art.height);
        rgba under = art.at(x, y);
        // `count` is the number of tries, not of crystals. A spot is skipped unless it shows a
        // plain rock colour of this mood, so sky, and crystals already placed, stay untouched.
        if (!(under == m.mid || under == m.near || under == m.far)) continue;
        int size = 1 + static_cast<int>(noise(i, 13, seed) % 2);
        // Draws a diamond: size 1 has rows of 1, 3 and 1 pixels, size 2 rows of 1, 3, 5, 3 and 1.
        for (int k = -size; k <= size; ++k)
            art.fill_rect(x - (size - std::abs(k)), y + k, 2 * (size - std::abs(k)) + 1, 1, m.glow);
        // `twinkle` only chooses which fifth of the crystals gets a glint above its tip; the
        // crystals themselves stay put, so it can serve as a frame number.
        if ((i + twinkle) % 5 == 0) art.blend(x, y - size - 1, with_alpha(rgba{255, 255, 255, 255}, 200));
    }
}

// Works from back to front: sky, pillars, far rock, middle rock, crystals. The separate seed
// offsets keep the layers from repeating one outline. The near colour is left for cave_floor.
void cave_backdrop(image& art, const cave_mood& m, int seed)
{
    art.vertical_gradient(0, art.height, m.sky_top, m.sky_bottom);
    for (int i = 0; i < 7; ++i) {
        // Far pillars give the cave its depth.
        int x = static_cast<int>(noise(i, 21, seed) % art.width), w = 10 + static_cast<int>(noise(i, 22, seed) % 20);
        art.fill_rect(x, 0, w, art.height, with_alpha(m.far, 150));
    }
    ridge(art, m.far, 40, 30, 48, seed + 1, true);
    ridge(art, m.far, 50, 30, 56, seed + 2, false);
    stalactites(art, m.far, 50, seed + 3, true);
    ridge(art, m.mid, 20, 24, 36, seed + 4, true);
    ridge(art, m.mid, 28, 26, 40, seed + 5, false);
    stalactites(art, m.mid, 30, seed + 6, true);
    stalactites(art, m.mid, 36, seed + 8, false);
    crystals(art, m, seed + 9, 40, 0);
}

void cave_floor(image& art, const cave_mood& m, int top, int seed)
{
    for (int x = 0; x < art.width; ++x) {
        // Subtracting 4 centres the wave on `top`, so the edge stays within 4 rows of it either
        // way.
        int h = top + smooth_noise(x, 30, 8, seed) - 4;
        art.fill_rect(x, h, 1, art.height - h, m.near);
        art.put(x, h, mix(m.near, m.glow, 0.35f));
        if (noise(x, 31, seed) % 9 == 0)
            art.put(x, h + 2 + static_cast<int>(noise(x, 32, seed) % 12), mix(m.near, m.mid, 0.6f));
    }
}

void ship(image& art, const palette& p, int x, int y, int flame, bool alarm)
{
    const rgba line = p("void");
    // Engine flame behind everything else.
    int fl = 5 + flame % 4 * 2;
    // Flame 0 to 3 gives a half-length of 5, 7, 9 or 11. The centre slides back as it grows, so
    // the tail lengthens from x - 25 to x - 34 while the front end stays hidden under the hull.
    art.fill_ellipse(x - 18 - fl / 2, y + 1, fl, 3, p("ember"));
    art.fill_ellipse(x - 17 - fl / 3, y + 1, fl / 2 + 1, 2, p("gold"));
    // Tail fin.
    for (int k = 0; k < 8; ++k) art.fill_rect(x - 16 + k / 2, y - 4 - k, 6 - k / 2, 1, k == 7 ? line : p("alarm"));
    // The outline is a dark ellipse with a hull ellipse one pixel smaller on top; the cockpit is
    // built the same way.
    art.fill_ellipse(x, y, 19, 7, line);
    art.fill_ellipse(x, y, 18, 6, p("hull"));
    art.fill_rect(x - 17, y + 2, 35, 4, p("hull_dark"));
    art.fill_ellipse(x, y + 5, 15, 2, p("hull_dark"));
    art.fill_rect(x - 12, y - 1, 20, 1, p("white"));
    // Cockpit with the explorer's helmet inside.
    art.fill_ellipse(x + 6, y - 5, 7, 5, line);
    art.fill_ellipse(x + 6, y - 5, 6, 4, p("visor"));
    art.fill_circle(x + 5, y - 5, 2, p("suit"));
    art.put(x + 6, y - 5, p("deep"));
    art.put(x + 9, y - 7, p("white"));
    art.put(x + 10, y - 7, p("white"));
    // Running lights; red when the ship is failing.
    art.put(x + 17, y, alarm ? p("alarm") : p("gold"));
    art.put(x - 6, y + 3, alarm ? p("alarm") : p("leaf"));
    art.put(x + 2, y + 3, alarm ? p("alarm") : p("leaf"));
}

void ship_fragment(image& art, const palette& p, int x, int y, int kind, int spin)
{
    const rgba line = p("void");
    switch (kind % 4) {
    case 0:  // a plate of hull
        // With an odd spin the left edge moves in as the width shrinks, so the right edge stays
        // straight and the plate looks slanted.
        for (int k = 0; k < 7; ++k)
            art.fill_rect(x - 4 + (spin % 2 ? k / 2 : 0), y - 3 + k, 8 - (spin % 2 ? k / 2 : 0), 1,
                          k == 0 ? line : p("hull"));
        art.fill_rect(x - 4, y + 3, 8, 1, p("hull_dark"));
        break;
    case 1:  // the tail fin
        for (int k = 0; k < 6; ++k) art.fill_rect(x - 3 + (spin % 3), y - 3 + k, 5 - k / 2, 1, p("alarm"));
        break;
    case 2:  // a piece of cockpit glass
        art.fill_ellipse(x, y, 3, 2 + spin % 2, line);
        art.fill_ellipse(x, y, 2, 1 + spin % 2, p("visor"));
        break;
    default:  // a gear
        art.fill_circle(x, y, 3, line);
        art.fill_circle(x, y, 2, p("hull"));
        art.put(x + (spin % 2 ? 3 : 0), y + (spin % 2 ? 0 : 3), p("hull_dark"));
        art.put(x, y, line);
        break;
    }
}

void explosion(image& art, const palette& p, int cx, int cy, int radius, int seed)
{
    const rgba layers[] = {p("alarm"), p("ember"), p("amber"), p("gold"), p("white")};
    for (int layer = 0; layer < 5; ++layer) {
        // Layers shrink inwards, so the hot colours land on top: radius 10 gives 10, 8, 6, 4 and
        // 2. A small blast loses its core, as radius 4 ends in 0.
        int r = radius * (5 - layer) / 5;
        if (r <= 0) continue;
        for (int a = 0; a < 24; ++a) {
            // Jagged lobes instead of a clean disc.
            double t = a * 3.14159265358979 / 12.0;
            // Each lobe is 70 to 109 percent of r. With the offset of 0.6 and circle of half a
            // lobe, the blast can reach about a fifth beyond `radius`.
            int lobe = r * (70 + static_cast<int>(noise(a, layer, seed) % 40)) / 100;
            int lx = cx + static_cast<int>(std::cos(t) * lobe * 0.6),
                ly = cy + static_cast<int>(std::sin(t) * lobe * 0.6);
            art.fill_circle(lx, ly, std::max(1, lobe / 2), layers[layer]);
        }
    }
}

void smoke(image& art, const palette& p, int cx, int cy, int radius, int seed)
{
    for (int i = 0; i < 5; ++i) {
        // Puffs spread a full radius sideways but only about half of one up and down, which makes
        // a flat cloud. `radius` must not be negative.
        int dx = static_cast<int>(noise(i, 41, seed) % (2 * radius + 1)) - radius;
        int dy = static_cast<int>(noise(i, 42, seed) % (radius + 1)) - radius / 2;
        art.fill_circle(cx + dx, cy + dy, std::max(1, radius / 2 + i % 2),
                        with_alpha(mix(p("rock2"), p("steel"), 0.4f), 170));
    }
}

void falling_spark(image& art, const palette& p, int x, int y, int trail, rgba head)
{
    // The trail climbs from the head and leans left one column every three rows. With a trail of
    // 16 its alpha falls from 208 to 20.
    for (int k = 1; k <= trail; ++k)
        art.blend(x - k / 3, y - k, with_alpha(p("amber"), 220 - 200 * k / std::max(1, trail)));
    art.fill_rect(x - 1, y - 1, 3, 3, p("void"));
    art.put(x, y, head);
    art.put(x - 1, y, mix(head, p("white"), 0.5f));
}

void tiny_explorer(image& art, const palette& p, int x, int y, int pose)
{
    // (x, y) is the feet; the figure is seven pixels wide and eleven tall.
    const rgba line = p("void");
    // Dark blocks go down first and the colours are set inside them, leaving an outline.
    art.fill_rect(x - 3, y - 10, 7, 6, line);
    art.fill_rect(x - 2, y - 9, 5, 4, p("suit"));
    art.fill_rect(x, y - 8, 2, 2, p("visor"));
    art.fill_rect(x - 3, y - 5, 7, 4, line);
    art.fill_rect(x - 2, y - 5, 5, 3, p("suit_orange"));
    art.fill_rect(x - 2, y - 3, 5, 1, p("suit_shade"));
    art.fill_rect(x - 4, y - 5, 2, 3, p("hull"));  // the air tank on the back
    // Only arms and legs differ between poses; head, body and tank are already painted.
    switch (pose) {
    case 1:
        art.fill_rect(x - 4, y - 12, 1, 3, p("suit"));
        art.fill_rect(x + 4, y - 12, 1, 3, p("suit"));
        art.fill_rect(x - 2, y - 1, 1, 2, line);
        art.fill_rect(x + 2, y - 1, 1, 2, line);
        break;
    case 2: art.fill_rect(x - 3, y - 1, 7, 1, line); break;
    case 3:
        art.fill_rect(x + 4, y - 9, 1, 4, p("suit"));
        art.fill_rect(x - 2, y - 1, 2, 1, line);
        art.fill_rect(x + 1, y - 1, 2, 1, line);
        break;
    default:
        art.fill_rect(x - 2, y - 1, 2, 1, line);
        art.fill_rect(x + 1, y - 1, 2, 1, line);
        break;
    }
}

void spider_shadow(image& art, rgba colour, int cx, int cy, int size, int seed)
{
    // Knees arch high and feet fan out wide, each pair at its own angle, so the legs never run parallel.
    static const int knee_x[4] = {70, 92, 100, 84}, knee_y[4] = {-82, -62, -42, -24};
    static const int foot_x[4] = {150, 122, 92, 62}, foot_y[4] = {96, 100, 92, 98};
    // The tables are percentages of `size`, mirrored by `side`. At size 40 the first right knee
    // lies 28 right and 32 up from the centre, and its foot 60 right and 38 down.
    for (int leg = 0; leg < 4; ++leg)
        for (int side = -1; side <= 1; side += 2) {
            int kx = cx + side * size * knee_x[leg] / 100, ky = cy + size * knee_y[leg] / 100;
            int fx = cx + side * size * foot_x[leg] / 100, fy = cy + size * foot_y[leg] / 100;
            // Repeating each line a row apart thickens the leg: three strokes to the knee, two
            // from there to the foot.
            for (int w = 0; w < 3; ++w) {
                art.line(cx, cy - w, kx, ky - w + 1, colour);
                if (w < 2) art.line(kx, ky + w, fx, fy + w, colour);
            }
        }
    // The body covers the inner ends of the legs, so it has to follow them.
    art.fill_ellipse(cx, cy + size / 4, size * 3 / 4, size / 2 + 1, colour);
    art.fill_ellipse(cx, cy - size / 3, size / 2, size / 3 + 1, colour);
    for (int e = 0; e < 3; ++e) {
        int ex = size / 5 * (e - 1);
        art.fill_rect(cx + ex - (e == 1 ? 0 : 1), cy - size / 3 - (e == 1 ? 1 : 0), 2, 1, rgba{194, 58, 63, 255});
    }
    (void)seed;
}
