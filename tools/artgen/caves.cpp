#include "caves.h"

#include "library.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// A small xorshift generator: the pictures must not depend on the C library's rand.
struct dice {
    // Xorshift can never leave a zero state; the + 1 makes seed 0 start at 1 instead.
    std::uint32_t s;
    explicit dice(std::uint32_t seed) : s(seed * 2654435761u + 1u) {}
    std::uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps the upper 24 bits and divides by 2^24, so the result can be 0 but never 1. paint_motes
    // relies on this: a position drawn from range(0, width) stays a valid column.
    double unit() { return (next() >> 8) / 16777216.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
};

struct colour_f {
    double r = 0, g = 0, b = 0;
};

colour_f mix(colour_f a, colour_f b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Typed access to the words of a mood. It keeps only a reference, so the mood must outlive it. A
// missing key throws with the block's origin, and an index past the last word throws from at().
struct mood_reader {
    const cave_mood& mood;
    const std::vector<std::string>& words(const std::string& key) const
    {
        auto found = mood.values.find(key);
        if (found == mood.values.end()) throw std::runtime_error(mood.origin + ": cave needs " + key);
        return found->second;
    }
    colour_f colour(const std::string& key, size_t i = 0) const
    {
        // Channels become 0..1 for the floating-point painters; an alpha in the text is dropped.
        rgba c = parse_hex_colour(words(key).at(i));
        return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
    }
    double number(const std::string& key, size_t i = 0) const { return std::stod(words(key).at(i)); }
    bool has(const std::string& key) const { return mood.values.count(key) > 0; }
};

// A ridge that wraps around the picture's width, so the rock line is seamless left to right.
struct ridge {
    double base, amplitude;
    double phase[6] = {};
    // Whole numbers of waves across the width bring each sine back to its starting value at the
    // right border. A fractional count would leave a step in the rock line there.
    static constexpr int waves[6] = {1, 2, 3, 5, 8, 13};
    ridge(dice& d, double b, double a) : base(b), amplitude(a)
    {
        // Takes six draws from the shared dice for each ridge built.
        for (double& p : phase) p = d.range(0, 2 * M_PI);
    }
    double at(double x, int width) const
    {
        double v = 0;
        // Faster waves weigh less: 1, 0.59, 0.42 and so on, about 2.81 in total. After the
        // division by 2.6 the line strays at most about 1.08 times the amplitude from base.
        for (int i = 0; i < 6; ++i) v += std::sin(2 * M_PI * waves[i] * x / width + phase[i]) / (1 + i * 0.7);
        return base + amplitude * v / 2.6;
    }
};

// Value noise on a lattice that wraps, for the grain of the rock.
double lattice(int x, int y, int period_x, int period_y, std::uint32_t seed)
{
    // The double remainder also folds negative coordinates into 0..period-1: with period 40, both
    // -1 and 39 give 39. The unsigned arithmetic may overflow, which in C++ simply wraps.
    std::uint32_t h = static_cast<std::uint32_t>(((x % period_x) + period_x) % period_x) * 374761393u +
                      static_cast<std::uint32_t>(((y % period_y) + period_y) % period_y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

double grain(double x, double y, int cell, int width, int height, std::uint32_t seed)
{
    // The picture must be at least one cell wide and high, or the remainder in lattice divides by
    // zero. The pattern meets itself at the borders only when cell divides the size, as 16 and 5
    // both do for 640 and 480.
    int px = width / cell, py = height / cell;
    double gx = x / cell, gy = y / cell;
    int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    double fx = gx - ix, fy = gy - iy;
    // Eases the weight so that its slope is zero at the lattice points and no creases show along
    // the cell borders; 0.25 becomes about 0.16.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = lattice(ix, iy, px, py, seed), b = lattice(ix + 1, iy, px, py, seed);
    double c = lattice(ix, iy + 1, px, py, seed), d = lattice(ix + 1, iy + 1, px, py, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// The working picture. Its colours are not limited to 0..1 while layers are added; quantised
// clamps them at the end.
struct painter {
    int width, height;
    std::vector<colour_f> px;
    std::uint32_t seed;

    colour_f& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    double rock_grain(int x, int y) const
    {
        // Coarse and fine grain are weighted to sum to 1, so the result stays within 0..1. The
        // shifted seed gives the fine grain a pattern of its own.
        return 0.6 * grain(x, y, 16, width, height, seed) + 0.4 * grain(x, y, 5, width, height, seed + 7);
    }
    void rock(int x, int y, colour_f c, double texture)
    {
        // Brightness varies around 1: a texture of 0.45 scales the colour by 0.775 to 1.225. The
        // pixel is replaced, not blended, and the caller must pass a position inside the picture.
        double g = 1 + texture * (rock_grain(x, y) - 0.5);
        at(x, y) = {c.r * g, c.g * g, c.b * g};
    }
};

void paint_sky(painter& p, const mood_reader& m)
{
    // Needs at least two rows, since t divides by height - 1.
    for (int y = 0; y < p.height; ++y) {
        // Darker above and below, a little lighter across the middle where the cave opens.
        double t = static_cast<double>(y) / (p.height - 1);
        colour_f c = mix(m.colour("sky", 0), m.colour("sky", 1), t);
        // The factor is 1 at the top and bottom rows and rises to 1.25 halfway down.
        double lift = 1 + 0.25 * std::sin(M_PI * t);
        for (int x = 0; x < p.width; ++x) p.at(x, y) = {c.r * lift, c.g * lift, c.b * lift};
    }
}

void paint_glows(painter& p, const mood_reader& m, dice& d)
{
    // The "glow" line holds colour, strength and count, in that order.
    colour_f glow = m.colour("glow");
    double strength = m.number("glow", 1);
    int count = static_cast<int>(m.number("glow", 2));
    for (int i = 0; i < count; ++i) {
        double cx = d.range(0, p.width), cy = d.range(p.height * 0.2, p.height * 0.85), r = d.range(70, 170);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Takes the shorter way round the picture: at width 640 a glow centred on 630 is
                // 20 away from column 10, not 620, so its light continues past the border.
                double dx = std::min(std::fabs(x - cx), p.width - std::fabs(x - cx)), dy = y - cy;
                double k = 1 - std::sqrt(dx * dx + dy * dy) / r;
                if (k <= 0) continue;
                // Squaring softens the rim: halfway to the radius only a quarter of the strength
                // is left. The light is added to what is there, so overlapping glows grow
                // brighter.
                k = k * k * strength;
                auto& c = p.at(x, y);
                c = {c.r + glow.r * k, c.g + glow.g * k, c.b + glow.b * k};
            }
    }
}

// A band of rock hanging from the ceiling and rising from the floor, with spikes.
void paint_rock_layer(painter& p, const mood_reader& m, dice& d, const std::string& key, double top, double bottom,
                      double rough, int spikes, double spike_len)
{
    colour_f body = m.colour(key, 0), rim = m.colour(key, 1);
    ridge ceiling(d, top, rough), floor(d, bottom, rough);
    // Extra rock per column, downwards in hang and upwards in rise. Collecting all spikes first
    // lets the fill below run once per column.
    std::vector<double> hang(p.width, 0.0), rise(p.width, 0.0);
    for (int i = 0; i < spikes; ++i) {
        double cx = d.range(0, p.width), w = d.range(5, 16), len = d.range(0.35, 1.0) * spike_len;
        bool up = d.unit() < 0.6;
        for (int x = static_cast<int>(cx - w); x <= static_cast<int>(cx + w); ++x) {
            // The loop runs past the borders on purpose, and the folded column lets a spike cut by
            // one border go on at the other. The distance in k must still use the unfolded x.
            int wx = ((x % p.width) + p.width) % p.width;
            double k = 1 - std::fabs(x - cx) / w;
            if (k <= 0) continue;
            auto& v = up ? hang[wx] : rise[wx];
            // Taking the longest spike keeps overlapping ones from adding up. The square makes
            // them slender: halfway from the axis to the side only a quarter of the length
            // remains.
            v = std::max(v, len * k * k);
        }
    }
    for (int x = 0; x < p.width; ++x) {
        int ceil_y = static_cast<int>(ceiling.at(x, p.width) + hang[x]);
        int floor_y = static_cast<int>(floor.at(x, p.width) - rise[x]);
        for (int y = 0; y < p.height; ++y) {
            bool in_rock = y <= ceil_y || y >= floor_y;
            if (!in_rock) continue;
            // The two rock pixels next to the opening, on either side, get the rim colour and a
            // weaker texture.
            bool edge = y == ceil_y || y == ceil_y - 1 || y == floor_y || y == floor_y + 1;
            p.rock(x, y, edge ? rim : body, edge ? 0.1 : 0.45);
        }
    }
}

void paint_pillars(painter& p, const mood_reader& m, dice& d)
{
    colour_f body = m.colour("pillar", 0);
    int count = static_cast<int>(m.number("pillar", 1));
    for (int i = 0; i < count; ++i) {
        double cx = d.range(0, p.width), w = d.range(14, 34), wob = d.range(0, 6.28);
        for (int y = 0; y < p.height; ++y) {
            // Pillars pinch in the middle like columns of dripstone.
            double t = static_cast<double>(y) / p.height;
            // A pillar with w = 20 is 20 to each side at the top and 11 in the middle, give or
            // take the 3-pixel ripple. The next line lets the whole column sway by up to 6 pixels.
            double half = w * (0.55 + 0.45 * std::fabs(2 * t - 1)) + 3 * std::sin(y * 0.05 + wob);
            double mid = cx + 6 * std::sin(y * 0.013 + wob);
            for (int x = static_cast<int>(mid - half); x <= static_cast<int>(mid + half); ++x) {
                int wx = ((x % p.width) + p.width) % p.width;
                p.rock(wx, y, body, 0.5);
            }
        }
    }
}

void paint_crystals(painter& p, const mood_reader& m, dice& d)
{
    // This key is optional. Leaving it out also skips the draws below, so the motes land elsewhere
    // for the same seed.
    if (!m.has("crystals")) return;
    colour_f lit = m.colour("crystals", 0), shade = m.colour("crystals", 1);
    int clusters = static_cast<int>(m.number("crystals", 2));
    for (int i = 0; i < clusters; ++i) {
        double bx = d.range(0, p.width);
        bool floor = d.unit() < 0.6;
        double by = floor ? d.range(p.height * 0.8, p.height * 0.95) : d.range(p.height * 0.04, p.height * 0.2);
        // Gives 2 to 5 shards, as unit() stays below 1.
        int shards = 2 + static_cast<int>(d.unit() * 4);
        for (int s = 0; s < shards; ++s) {
            // y grows downwards, so -pi/2 points up from the floor and +pi/2 hangs from the
            // ceiling, each leaning by up to 0.7 radians.
            double angle = (floor ? -M_PI / 2 : M_PI / 2) + d.range(-0.7, 0.7);
            double len = d.range(18, 60), half = d.range(3, 7);
            double ux = std::cos(angle), uy = std::sin(angle);
            for (double t = 0; t < len; t += 0.5) {
                // Full width until the last 1.5 * half of the length, then a straight taper to a
                // point. With half 4 and len 30 the taper starts at 24, and at 27 the half-width
                // is 2.
                double w = t < len - half * 1.5 ? half : half * (len - t) / (half * 1.5);
                for (double q = -w; q <= w; q += 0.5) {
                    // t runs along the shard and q across it. Half-pixel steps in both keep a
                    // tilted shard from showing gaps.
                    int x = static_cast<int>(bx + ux * t - uy * q), y = static_cast<int>(by + uy * t + ux * q);
                    // Crystals are cut off at the borders rather than wrapped.
                    if (!p.inside(x, y)) continue;
                    p.at(x, y) = q < 0 ? lit : shade;
                }
            }
        }
    }
}

void paint_webs(painter& p, const mood_reader& m, dice& d)
{
    if (!m.has("webs")) return;
    colour_f silk = m.colour("webs", 0);
    double alpha = m.number("webs", 1);
    int count = static_cast<int>(m.number("webs", 2));
    auto thread = [&](double x0, double y0, double x1, double y1) {
        // The + 1 keeps steps above zero even when both ends coincide, and each step moves less
        // than a pixel, so the thread has no gaps.
        int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            int x = static_cast<int>(x0 + (x1 - x0) * i / steps), y = static_cast<int>(y0 + (y1 - y0) * i / steps);
            if (!p.inside(x, y)) continue;
            auto& c = p.at(x, y);
            // A pixel reached more than once takes silk each time, which makes crossings denser.
            c = mix(c, silk, alpha);
        }
    };
    for (int i = 0; i < count; ++i) {
        double cx = d.range(0, p.width), cy = d.range(-20, p.height * 0.45), r = d.range(60, 130);
        const int spokes = 9;
        double turn = d.range(0, 1);
        std::vector<double> ang(spokes);
        for (int s = 0; s < spokes; ++s) {
            // The jitter is at most a fifth of the gap between spokes, so they stay in angular
            // order, which the ring loop needs to join neighbours.
            ang[s] = 2 * M_PI * (s + turn + d.range(-0.2, 0.2)) / spokes;
            thread(cx, cy, cx + r * std::cos(ang[s]), cy + r * std::sin(ang[s]));
        }
        for (double ring = 10; ring < r; ring += d.range(9, 15))
            for (int s = 0; s < spokes; ++s) {
                // Each thread sags a little between its spokes.
                double a0 = ang[s], a1 = ang[(s + 1) % spokes], rr = ring * 0.93;
                // A ring thread is two straight pieces meeting halfway between the spokes, at 93%
                // of the ring's radius. The last spoke pairs with the first, whose angle is a turn
                // smaller, so 2 pi is added: for 320 and 0 degrees the middle is 340, not 160.
                thread(cx + ring * std::cos(a0), cy + ring * std::sin(a0),
                       cx + rr * std::cos((a0 + a1 + (s + 1 == spokes ? 2 * M_PI : 0)) / 2),
                       cy + rr * std::sin((a0 + a1 + (s + 1 == spokes ? 2 * M_PI : 0)) / 2));
                thread(cx + rr * std::cos((a0 + a1 + (s + 1 == spokes ? 2 * M_PI : 0)) / 2),
                       cy + rr * std::sin((a0 + a1 + (s + 1 == spokes ? 2 * M_PI : 0)) / 2), cx + ring * std::cos(a1),
                       cy + ring * std::sin(a1));
            }
    }
}

void paint_motes(painter& p, const mood_reader& m, dice& d)
{
    colour_f mote = m.colour("motes", 0);
    int count = static_cast<int>(m.number("motes", 1));
    for (int i = 0; i < count; ++i) {
        int x = static_cast<int>(d.range(0, p.width)), y = static_cast<int>(d.range(0, p.height));
        auto& c = p.at(x, y);
        c = mix(c, mote, 0.6);
    }
}

// Ordered dithering to a few levels per channel gives the painted light the pixel-art grain.
canvas quantised(const painter& p)
{
    // Each entry appears once, so the thresholds below spread evenly from 1/32 to 31/32 over every
    // 4 by 4 block.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    canvas out(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const colour_f& c = p.px[static_cast<size_t>(y) * p.width + x];
            double threshold = (bayer[y % 4][x % 4] + 0.5) / 16.0;
            auto level = [&](double v) {
                // 32 levels per channel. A value of 0.5 lies at 15.5, so half the pixels of a
                // block get level 15 (123) and the other half level 16 (131). The clamp is needed
                // because glow and grain can push a colour above 1.
                double steps = std::clamp(v, 0.0, 1.0) * 31;
                double whole = std::floor(steps);
                if (steps - whole > threshold) whole += 1;
                return static_cast<std::uint8_t>(std::min(255.0, whole * 255 / 31));
            };
            out.at(x, y) = {level(c.r), level(c.g), level(c.b), 255};
        }
    return out;
}

}  // namespace

std::vector<cave_mood> load_moods(const std::string& path)
{
    std::vector<cave_mood> moods;
    auto lines = read_source_lines(path);
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        if (words[0] == "cave") {
            // The header must name the output path, or at(1) throws. The origin counts lines from
            // 1, as editors do.
            moods.push_back({words.at(1), {}, path + ":" + std::to_string(i + 1)});
            inside = true;
        } else if (words[0] == "end") {
            inside = false;
        } else if (inside) {
            // A key repeated within one block replaces its earlier words.
            moods.back().values[words[0]] = std::vector<std::string>(words.begin() + 1, words.end());
        } else {
            throw std::runtime_error(path + ":" + std::to_string(i + 1) + ": line outside a cave");
        }
    }
    return moods;
}

canvas draw_cave(const cave_mood& mood, int width, int height)
{
    mood_reader m{mood};
    // The same seed drives both the dice and the rock grain, so a mood and a size fully determine
    // the picture.
    dice d(static_cast<std::uint32_t>(m.number("seed")));
    painter p{width, height, std::vector<colour_f>(static_cast<size_t>(width) * height),
              static_cast<std::uint32_t>(m.number("seed"))};
    paint_sky(p, m);
    paint_glows(p, m, d);
    // The far layer reaches deeper into the opening than the near one, 16% of the height against
    // 5%, so it stays visible behind it. Pillars and webs are painted between the two and can be
    // covered by near rock. Reordering these calls changes the random draws as well as the
    // overlap.
    paint_rock_layer(p, m, d, "far", height * 0.16, height * 0.86, 40, 26, 70);
    paint_pillars(p, m, d);
    paint_webs(p, m, d);
    paint_rock_layer(p, m, d, "near", height * 0.05, height * 0.95, 26, 30, 110);
    paint_crystals(p, m, d);
    paint_motes(p, m, d);
    return quantised(p);
}
