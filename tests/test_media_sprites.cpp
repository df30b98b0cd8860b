// The generated sprite sheets, backgrounds and icons: sizes, cell grids,
// motion between neighbouring frames, real transparency, the gauge window
// and a wall tile that joins without a seam.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "enemy/enemy.h"

namespace {

struct picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;  // RGBA, one word per pixel
    std::uint8_t r(int x, int y) const { return px[y * w + x] & 0xff; }
    std::uint8_t g(int x, int y) const { return (px[y * w + x] >> 8) & 0xff; }
    std::uint8_t b(int x, int y) const { return (px[y * w + x] >> 16) & 0xff; }
    std::uint8_t a(int x, int y) const { return px[y * w + x] >> 24; }
};

picture load(const std::string& name)
{
    picture p;
    const std::string path = std::string(TORLUNE_GAME_DIR) + "/" + name;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        ADD_FAILURE() << "cannot load " << path << ": " << IMG_GetError();
        return p;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    p.w = rgba->w;
    p.h = rgba->h;
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.px[y * p.w], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch, p.w * 4);
    SDL_FreeSurface(rgba);
    return p;
}

struct cell_grid {
    const char* file;
    int cell_w, cell_h, across, down, count;
};

// Every sheet the game cuts into cells, with the grid it cuts by: the enemies' from their rows.
std::vector<cell_grid> every_sheet()
{
    std::vector<cell_grid> grids = {
        {"media/player/player0.png", 64, 64, 5, 1, 5}, {"media/player/player1.png", 64, 64, 4, 1, 4},
        {"media/player/player2.png", 64, 64, 6, 1, 6}, {"media/player/player3.png", 64, 64, 6, 1, 6},
        {"media/player/player4.png", 64, 64, 6, 1, 6}, {"media/item/parts.png", 64, 64, 10, 4, 31},
    };
    for (const enemy_kind& row : enemy_kinds) {
        const enemy_sheet& s = row.sheet;
        for (const char* file : row.sheets)
            if (file) grids.push_back({file, s.cell_width, s.cell_height, s.across, s.down, s.count});
    }
    return grids;
}
const std::vector<cell_grid> sheets = every_sheet();

struct animation {
    const char* file;
    int first, last;  // cell numbers, inclusive
    bool loops;       // the last picture is followed by the first
};

// The animations the game plays from those sheets.
const animation animations[] = {
    {"media/player/player0.png", 0, 4, true},  {"media/player/player1.png", 0, 3, false},
    {"media/player/player2.png", 0, 5, false}, {"media/player/player3.png", 0, 5, false},
    {"media/player/player4.png", 0, 5, false}, {"media/enemy/enemy0.png", 0, 23, true},
    {"media/enemy/enemy1.png", 0, 21, true},   {"media/enemy/enemy2.png", 0, 1, true},
    {"media/enemy/enemy3.png", 0, 34, false},  {"media/enemy/enemy3.png", 35, 56, true},
    {"media/enemy/enemy4.png", 0, 1, true},    {"media/enemy/enemy4.png", 2, 13, false},
    {"media/enemy/boss1.png", 0, 4, true},     {"media/enemy/boss2.png", 0, 4, false},
    {"media/enemy/boss3.png", 0, 4, false},    {"media/enemy/boss_kid.png", 0, 3, true},
};

const cell_grid& grid_of(const std::string& file)
{
    for (const auto& s : sheets)
        if (file == s.file) return s;
    throw std::runtime_error("no grid for " + file);
}

// Two pixels look different when a colour channel or the opacity differs by
// more than a tenth of its range.
constexpr int visible_step = 26;

bool looks_different(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        if (std::abs(ca - cb) > visible_step) return true;
    }
    return false;
}

// How many pixels of cell a look different from the same pixel of cell b.
int pixels_apart(const picture& p, const cell_grid& g, int a, int b)
{
    int apart = 0;
    for (int y = 0; y < g.cell_h; ++y)
        for (int x = 0; x < g.cell_w; ++x) {
            int ax = (a % g.across) * g.cell_w + x, ay = (a / g.across) * g.cell_h + y;
            int bx = (b % g.across) * g.cell_w + x, by = (b / g.across) * g.cell_h + y;
            apart += looks_different(p.px[ay * p.w + ax], p.px[by * p.w + bx]);
        }
    return apart;
}

// Whole pictures of the same size.
int pixels_apart(const picture& a, const picture& b)
{
    int apart = 0;
    for (size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) apart += looks_different(a.px[i], b.px[i]);
    return apart;
}

int opaque_in_cell(const picture& p, const cell_grid& g, int n)
{
    int count = 0;
    for (int y = 0; y < g.cell_h; ++y)
        for (int x = 0; x < g.cell_w; ++x)
            count += p.a((n % g.across) * g.cell_w + x, (n / g.across) * g.cell_h + y) > 0;
    return count;
}

TEST(MediaSprites, SheetsHaveTheSizeOfTheirCellGrid)
{
    for (const auto& s : sheets) {
        picture p = load(s.file);
        EXPECT_EQ(p.w, s.cell_w * s.across) << s.file;
        EXPECT_EQ(p.h, s.cell_h * s.down) << s.file;
        EXPECT_LE(s.count, s.across * s.down) << s.file << " takes more pictures than it has cells";
    }
}

TEST(MediaSprites, SinglePicturesHaveTheirSizes)
{
    const struct {
        const char* file;
        int w, h;
    } singles[] = {
        {"media/player/gauge.png", 640, 72},
        {"media/bullet/playerBullet.png", 8, 8},
        {"media/bullet/enemyBullet0.png", 6, 6},
        {"media/bullet/enemyBullet1.png", 6, 6},
        {"media/bullet/enemyBullet2.png", 6, 6},
        {"media/item/air.png", 64, 64},
        {"media/item/arrow.png", 112, 112},
        {"media/map/mapchip.png", 64, 64},
        {"media/map/back1.png", 1280, 960},
        {"media/map/back2.png", 1280, 960},
        {"media/map/back3.png", 1280, 960},
        {"icons/hicolor/16x16/apps/torlune.png", 16, 16},
        {"icons/hicolor/32x32/apps/torlune.png", 32, 32},
        {"icons/hicolor/48x48/apps/torlune.png", 48, 48},
        {"icons/hicolor/64x64/apps/torlune.png", 64, 64},
        {"icons/hicolor/128x128/apps/torlune.png", 128, 128},
        {"icons/hicolor/256x256/apps/torlune.png", 256, 256},
        {"icons/web/torlune-192.png", 192, 192},
        {"icons/web/torlune-512.png", 512, 512},
    };
    for (const auto& s : singles) {
        picture p = load(s.file);
        EXPECT_EQ(p.w, s.w) << s.file;
        EXPECT_EQ(p.h, s.h) << s.file;
    }
}

// A step of an animation moves something: at least 8 pixels change (the
// smallest steps in the sheets change 16).
constexpr int frame_moves = 8;

TEST(MediaSprites, NeighbouringFramesDiffer)
{
    for (const auto& a : animations) {
        const cell_grid& g = grid_of(a.file);
        picture p = load(a.file);
        ASSERT_EQ(p.w, g.cell_w * g.across) << a.file;
        for (int n = a.first; n < a.last; ++n)
            EXPECT_GE(pixels_apart(p, g, n, n + 1), frame_moves) << a.file << " cells " << n << " and " << n + 1;
        if (a.loops) {
            EXPECT_GE(pixels_apart(p, g, a.last, a.first), frame_moves) << a.file << " loop seam";
        }
    }
}

// Used cells show a figure on real transparency; cells past the count stay empty.
TEST(MediaSprites, CellsAreFiguresOnTransparency)
{
    for (const auto& s : sheets) {
        picture p = load(s.file);
        ASSERT_EQ(p.w, s.cell_w * s.across) << s.file;
        for (int n = 0; n < s.across * s.down; ++n) {
            int opaque = opaque_in_cell(p, s, n);
            if (n >= s.count) {
                EXPECT_EQ(opaque, 0) << s.file << " unused cell " << n;
                continue;
            }
            EXPECT_GT(opaque, s.cell_w * s.cell_h / 40) << s.file << " cell " << n << " is nearly empty";
            EXPECT_LT(opaque, s.cell_w * s.cell_h * 3 / 4) << s.file << " cell " << n << " hides no background";
            int x0 = (n % s.across) * s.cell_w, y0 = (n / s.across) * s.cell_h;
            EXPECT_EQ(p.a(x0, y0), 0) << s.file << " cell " << n << " top-left corner";
        }
    }
}

// Two parts differ in at least a tenth of their pixels (the closest pair: 17 %).
TEST(MediaSprites, EveryPartLooksDifferent)
{
    const cell_grid& g = grid_of("media/item/parts.png");
    picture p = load(g.file);
    ASSERT_EQ(p.w, 640);
    for (int a = 0; a < g.count; ++a)
        for (int b = a + 1; b < g.count; ++b)
            EXPECT_GE(pixels_apart(p, g, a, b), g.cell_w * g.cell_h / 10) << "parts " << a << " and " << b;
}

// The soft glows are painted behind the tank and the parts, so their dark
// outline (#1a1423) keeps its own colour all round; a glow laid over the top
// would tint every outline pixel within its reach.
TEST(MediaSprites, GlowsLieBehindTheTankAndTheParts)
{
    auto pure_outline = [](const picture& p, int x0, int y0, int w, int h) {
        int count = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                count += p.r(x, y) == 0x1a && p.g(x, y) == 0x14 && p.b(x, y) == 0x23 && p.a(x, y) == 255;
        return count;
    };
    picture tank = load("media/item/air.png");
    ASSERT_EQ(tank.w, 64);
    EXPECT_GE(pure_outline(tank, 0, 0, 64, 64), 100) << "the air tank's glow covers its outline";
    const cell_grid& g = grid_of("media/item/parts.png");
    picture parts = load(g.file);
    ASSERT_EQ(parts.w, 640);
    for (int cell = 0; cell < g.count; ++cell)
        EXPECT_GE(pure_outline(parts, cell % g.across * g.cell_w, cell / g.across * g.cell_h, g.cell_w, g.cell_h), 40)
            << "part " << cell << ": its glow covers its outline";
}

// Two kinds of shot differ in at least half their pixels (the closest: 28 of 36).
TEST(MediaSprites, BulletKindsLookDifferent)
{
    const char* names[] = {"media/bullet/enemyBullet0.png", "media/bullet/enemyBullet1.png",
                           "media/bullet/enemyBullet2.png"};
    std::vector<picture> shots;
    for (const char* n : names) shots.push_back(load(n));
    for (size_t a = 0; a < shots.size(); ++a)
        for (size_t b = a + 1; b < shots.size(); ++b) {
            ASSERT_EQ(shots[a].px.size(), shots[b].px.size()) << names[a] << " " << names[b];
            EXPECT_GE(2 * pixels_apart(shots[a], shots[b]), static_cast<int>(shots[a].px.size()))
                << names[a] << " " << names[b];
        }
}

// The shot is turned by its flight angle, so its picture must point right (angle 0).
TEST(MediaSprites, PlayerShotPointsRight)
{
    picture p = load("media/bullet/playerBullet.png");
    ASSERT_EQ(p.w, 8);
    long left = 0, right = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            long light = p.a(x, y) ? p.r(x, y) + p.g(x, y) + p.b(x, y) : 0;
            (x < p.w / 2 ? left : right) += light;
        }
    EXPECT_GT(right, left);
}

// The explorer faces right: the visor's light blue sits in the right half of the walk pictures.
TEST(MediaSprites, ExplorerFacesRight)
{
    picture p = load("media/player/player0.png");
    ASSERT_EQ(p.w, 320);
    for (int n = 0; n < 5; ++n) {
        int left = 0, right = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                int px = n * 64 + x;
                bool visor = p.a(px, y) == 255 && p.b(px, y) > 200 && p.r(px, y) < 160;
                (x < 32 ? left : right) += visor;
            }
        EXPECT_GT(right, 10 * left + 8) << "walk picture " << n;
    }
}

TEST(MediaSprites, GaugeWindowShowsTheBarThrough)
{
    picture p = load("media/player/gauge.png");
    ASSERT_GE(p.w, 614);
    ASSERT_GE(p.h, 30);
    for (int y = 18; y < 29; ++y)
        for (int x = 21; x < 613; ++x) ASSERT_EQ(p.a(x, y), 0) << "window pixel " << x << "," << y;
    // The frame closes in right at the bar's edges.
    for (int y = 18; y < 29; ++y) {
        EXPECT_EQ(p.a(20, y), 255) << y;
        EXPECT_EQ(p.a(613, y), 255) << y;
    }
    for (int x = 21; x < 613; ++x) {
        EXPECT_EQ(p.a(x, 17), 255) << x;
        EXPECT_EQ(p.a(x, 29), 255) << x;
    }
}

TEST(MediaSprites, GaugeCarriesAPaleTabUnderThePartsCount)
{
    // The game writes the parts count in black from (10, 50), about 150 x 16, just under the gauge.
    picture p = load("media/player/gauge.png");
    ASSERT_GE(p.h, 68);
    for (int y = 48; y < 68; ++y)
        for (int x = 8; x < 170; ++x) {
            ASSERT_EQ(p.a(x, y), 255) << x << "," << y;
            ASSERT_GT(p.r(x, y) + p.g(x, y) + p.b(x, y), 3 * 150) << "black text would not read at " << x << "," << y;
        }
}

// Colour step between two pixel columns (or rows) of the tile.
long step_between(const picture& p, int a, int b, bool columns)
{
    long sum = 0;
    for (int i = 0; i < 64; ++i) {
        int ax = columns ? a : i, ay = columns ? i : a, bx = columns ? b : i, by = columns ? i : b;
        sum += std::abs(p.r(ax, ay) - p.r(bx, by)) + std::abs(p.g(ax, ay) - p.g(bx, by)) +
               std::abs(p.b(ax, ay) - p.b(bx, by));
    }
    return sum;
}

// Tiled, the step from the last column to the first is no harsher than any step inside the tile.
TEST(MediaSprites, WallTileJoinsWithoutASeam)
{
    picture p = load("media/map/mapchip.png");
    ASSERT_EQ(p.w, 64);
    ASSERT_EQ(p.h, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(p.a(x, y), 255) << x << "," << y;
    for (bool columns : {true, false}) {
        long inner = 0;
        for (int k = 0; k < 63; ++k) inner = std::max(inner, step_between(p, k, k + 1, columns));
        EXPECT_LE(step_between(p, 63, 0, columns), inner) << (columns ? "left/right" : "top/bottom");
        EXPECT_GT(inner, 0) << "a flat tile reads as nothing";
    }
}

double mean_light(const picture& p)
{
    double sum = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) sum += 0.3 * p.r(x, y) + 0.59 * p.g(x, y) + 0.11 * p.b(x, y);
    return sum / (static_cast<double>(p.w) * p.h);
}

// Each cave has its own mood, opaque and darker than the wall rock in front of it.
TEST(MediaSprites, BackgroundsAreDarkMoodsBehindTheWalls)
{
    const double wall = mean_light(load("media/map/mapchip.png"));
    for (int stage = 1; stage <= 3; ++stage) {
        picture p = load("media/map/back" + std::to_string(stage) + ".png");
        ASSERT_EQ(p.w, 1280);
        long red = 0, green = 0, blue = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                ASSERT_EQ(p.a(x, y), 255);
                red += p.r(x, y);
                green += p.g(x, y);
                blue += p.b(x, y);
            }
        EXPECT_LT(mean_light(p) * 2, wall) << "back" << stage;
        const long warmth[] = {red - blue, blue - red, red - green - blue / 2};
        EXPECT_GT(warmth[stage - 1], 0) << "back" << stage << " has lost its mood (earth, crystal, lair)";
    }
}

TEST(MediaSprites, IconsStandOnTransparency)
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name =
            "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/torlune.png";
        picture p = load(name);
        ASSERT_EQ(p.w, size) << name;
        EXPECT_EQ(p.a(0, 0), 0) << name;
        EXPECT_EQ(p.a(size / 2, size / 2), 255) << name;
    }
}

}  // namespace
