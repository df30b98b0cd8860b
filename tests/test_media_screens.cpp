// The painted screens as the game will load them from its folder: sizes, transparency,
// motion in the opening, overlays that keep out of each other's way, and the glyph sheet.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Pixels lie row after row without padding, four bytes each in the order red, green, blue, alpha.
// A width of 0 marks a picture that did not load.
struct picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    bool loaded() const { return width > 0; }
    // There is no bounds check, so callers keep x and y inside the picture. In one 640 wide, pixel
    // (2, 1) starts at byte (640 + 2) * 4 = 2568.
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
    // The weights add up to 100, so the result stays within 0 to 255: pure green gives 255 * 59 /
    // 100 = 150. Alpha plays no part.
    int light(int x, int y) const { return (at(x, y)[0] * 30 + at(x, y)[1] * 59 + at(x, y)[2] * 11) / 100; }
};

// A file that can't be read gives back an empty picture instead of failing here, so each test
// checks loaded() before it touches a pixel.
picture load(const std::string& name)
{
    picture out;
    std::string path = std::string(TORLUNE_GAME_DIR) + "/" + name;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    // Whatever format the file has, its pixels become four bytes in RGBA order, which is what the
    // offsets in `picture` count on. A source without alpha, such as a JPEG, comes out fully
    // opaque.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4; one single copy
    // would carry that padding along and shift the rows after the first.
    for (int y = 0; y < out.height; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch, out.width * 4,
                    out.rgba.begin() + static_cast<long>(y) * out.width * 4);
    SDL_FreeSurface(surface);
    return out;
}

// Both ends are included: first 0 and last 3 give four names.
std::vector<std::string> numbered(const std::string& stem, int first, int last)
{
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) names.push_back(stem + std::to_string(n) + ".png");
    return names;
}

std::vector<std::string> select_pictures()
{
    std::vector<std::string> names;
    // Row 1 has two entries, row 2 three and row 3 four, which makes nine pictures, one for each
    // entry that can be the chosen one.
    for (int row = 1; row <= 3; ++row)
        for (int entry = 1; entry <= row + 1; ++entry)
            names.push_back("media/back/stage" + std::to_string(row) + "-" + std::to_string(entry) + ".png");
    return names;
}

// Drawn by the game without transparency, so nothing may be see-through.
std::vector<std::string> solid_pictures()
{
    std::vector<std::string> names = {"media/back/title.png", "media/back/clear.png"};
    for (auto group : {select_pictures(), numbered("media/op/story", 1, 31), numbered("media/pro/pro", 0, 3),
                       numbered("media/epi/epi", 0, 4)})
        names.insert(names.end(), group.begin(), group.end());
    return names;
}

// Drawn with transparency over the world, a background or black.
std::vector<std::string> overlay_pictures()
{
    std::vector<std::string> names = {"media/back/title_font.png", "media/back/gameover.png",
                                      "media/back/stageclear.png"};
    for (auto group : {numbered("media/back/clear_font", 1, 4), numbered("media/op/control", 0, 3)})
        names.insert(names.end(), group.begin(), group.end());
    return names;
}

// Counts over a half-open rectangle: x1 and y1 are the first column and row left out, so
// neighbouring cells can share an edge value without counting a pixel twice. The test is a plain
// function pointer, so only lambdas without captures fit.
int count_where(const picture& p, int x0, int y0, int x1, int y1, bool (*test)(const picture&, int, int))
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(p, x, y) ? 1 : 0;
    return n;
}

}  // namespace

TEST(MediaScreens, EveryScreenPictureIsScreenSized)
{
    std::vector<std::string> names = solid_pictures();
    std::vector<std::string> overlays = overlay_pictures();
    names.insert(names.end(), overlays.begin(), overlays.end());
    // 51 solid pictures (2 + 9 + 31 + 4 + 5) and 11 overlays (3 + 4 + 4). This number has to
    // change together with the lists, and it catches a range that was shortened by mistake.
    ASSERT_EQ(names.size(), 62u);
    for (const std::string& name : names) {
        picture p = load(name);
        ASSERT_TRUE(p.loaded()) << name << " is missing or unreadable";
        EXPECT_EQ(p.width, 640) << name;
        EXPECT_EQ(p.height, 480) << name;
    }
}

TEST(MediaScreens, PicturesShownWithoutTransparencyAreSolid)
{
    for (const std::string& name : solid_pictures()) {
        picture p = load(name);
        ASSERT_TRUE(p.loaded()) << name;
        EXPECT_EQ(
            count_where(p, 0, 0, p.width, p.height, [](const picture& q, int x, int y) { return q.alpha(x, y) < 255; }),
            0)
            << name << " has see-through pixels";
    }
}

TEST(MediaScreens, OverlaysAreClearAroundTheirWords)
{
    for (const std::string& name : overlay_pictures()) {
        picture p = load(name);
        ASSERT_TRUE(p.loaded()) << name;
        // Only alpha 0 counts as clear and only 255 as solid; the half-transparent pixels of soft
        // edges count as neither. At 640 x 480 more than 76800 pixels must be clear.
        int clear =
            count_where(p, 0, 0, p.width, p.height, [](const picture& q, int x, int y) { return q.alpha(x, y) == 0; });
        int solid = count_where(p, 0, 0, p.width, p.height,
                                [](const picture& q, int x, int y) { return q.alpha(x, y) == 255; });
        EXPECT_GT(clear, p.width * p.height / 4) << name << " hides too much of what lies under it";
        EXPECT_GT(solid, 500) << name << " shows almost nothing";
    }
}

TEST(MediaScreens, ConsecutiveStoryPicturesMove)
{
    picture previous = load("media/op/story1.png");
    ASSERT_TRUE(previous.loaded());
    for (int n = 2; n <= 31; ++n) {
        picture next = load("media/op/story" + std::to_string(n) + ".png");
        ASSERT_TRUE(next.loaded()) << n;
        // Equal sizes keep the index into the previous picture valid in the loop below.
        ASSERT_EQ(next.rgba.size(), previous.rgba.size());
        int changed = 0;
        // Steps one pixel at a time and compares its three colour bytes, leaving alpha out. A
        // pixel counts once, however many of its channels changed.
        for (size_t i = 0; i < next.rgba.size(); i += 4)
            changed += std::equal(&next.rgba[i], &next.rgba[i] + 3, &previous.rgba[i]) ? 0 : 1;
        // The limit is 1536 pixels, half a percent of the screen.
        EXPECT_GT(changed, 640 * 480 / 200) << "story" << n - 1 << " and story" << n << " look the same";
        // Each picture is compared with its direct neighbour, not with the first one, so a story
        // that stands still midway is noticed.
        previous = next;
    }
}

TEST(MediaScreens, EndingOverlaysDoNotCoverEachOther)
{
    std::vector<picture> words;
    for (const std::string& name : numbered("media/back/clear_font", 1, 4)) {
        words.push_back(load(name));
        ASSERT_TRUE(words.back().loaded()) << name;
    }
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int covering = 0;
            // Any alpha above 0 counts as covering, so not even the faint edges of two overlays
            // may share a pixel.
            for (const picture& w : words) covering += w.alpha(x, y) > 0 ? 1 : 0;
            ASSERT_LE(covering, 1) << "two ending overlays meet at (" << x << ", " << y << ")";
        }
}

TEST(MediaScreens, GlyphSheetHoldsLightAsciiOnBlack)
{
    picture sheet = load("fonts.jpg");
    ASSERT_TRUE(sheet.loaded());
    // Sixteen cells across and eight down, each 32 x 48, hold the codes 0 to 127.
    ASSERT_EQ(sheet.width, 16 * 32);
    ASSERT_EQ(sheet.height, 8 * 48);
    // Two separate limits: an inked cell needs enough pixels brighter than 160, while an empty one
    // may have none brighter than 40. The gap leaves room for the faint noise JPEG compression
    // adds to black.
    auto lit = [](const picture& q, int x, int y) { return q.light(x, y) > 160; };
    auto not_dark = [](const picture& q, int x, int y) { return q.light(x, y) > 40; };
    struct {
        int code;
        bool inked;
    } cells[] = {{0, false}, {' ', false}, {127, false}, {'A', true}, {'z', true}, {'0', true}, {'#', true}};
    for (const auto& c : cells) {
        // The code's remainder by 16 picks the column and its quotient the row: 'A' is 65, so
        // column 1 and row 4, with its corner at (32, 192).
        int x = c.code % 16 * 32, y = c.code / 16 * 48;
        if (c.inked) EXPECT_GT(count_where(sheet, x, y, x + 32, y + 48, lit), 40) << "cell " << c.code;
        else EXPECT_EQ(count_where(sheet, x, y, x + 32, y + 48, not_dark), 0) << "cell " << c.code;
    }
    // Glyphs differ from each other, so the cells are not one picture repeated.
    int differing = 0;
    // Walks the cells of 'A' and 'B' in step and counts the pixels whose lightness differs by more
    // than 100, so compression noise alone does not make them differ.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
            differing += std::abs(sheet.light('A' % 16 * 32 + x, 'A' / 16 * 48 + y) -
                                  sheet.light('B' % 16 * 32 + x, 'B' / 16 * 48 + y)) > 100;
    EXPECT_GT(differing, 20);
}

TEST(MediaScreens, GameWrittenTextsLandOnQuietGround)
{
    // The texts the game writes itself, in its own colours, over these pictures.
    const struct {
        // The rectangle is half-open like the one in count_where, and the ink is red, green, blue.
        std::string file, what;
        int x0, y0, x1, y1;
        std::uint8_t ink[3];
    } areas[] = {
        {"media/back/stage1-1.png", "yellow parts count", 265, 241, 460, 260, {255, 255, 0}},
        {"media/back/stage2-1.png", "yellow parts count", 265, 241, 460, 260, {255, 255, 0}},
        {"media/back/stage3-1.png", "yellow parts count", 265, 241, 460, 260, {255, 255, 0}},
        {"media/back/title.png", "orange prompt", 184, 292, 456, 308, {255, 100, 0}},
        {"media/back/clear.png", "blue parts count", 250, 392, 390, 416, {0, 0, 255}},
    };
    for (const auto& area : areas) {
        picture p = load(area.file);
        ASSERT_TRUE(p.loaded()) << area.file;
        const double ink = relative_luminance(area.ink[0], area.ink[1], area.ink[2]);
        // Starts at the largest double so that the first pixel replaces it. Every pixel of the
        // area counts, with no strays left out as line_contrast does, and alpha can be ignored
        // because these pictures are all among the solid ones.
        double worst = std::numeric_limits<double>::max();
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x) {
                const std::uint8_t* c = p.at(x, y);
                worst = std::min(worst, contrast_ratio(ink, relative_luminance(c[0], c[1], c[2])));
            }
        EXPECT_GE(worst, 4.5) << area.file << ": the game's " << area.what << " would not read there";
        std::printf("%s on %s: %.2f:1\n", area.what.c_str(), area.file.c_str(), worst);
    }
}

TEST(MediaScreens, StageSelectMarksTheChosenEntry)
{
    // The entries' buttons stand from the bottom up at the left: 206 x 52 with 10 between.
    auto differing_in_entry = [](const picture& a, const picture& b, int entry) {
        // Entries count from 0 at the bottom, and each step up moves 62 pixels: entry 0 starts at
        // 392 - 52 = 340, entry 1 at 278, entry 3 at 154.
        const int top = 392 - (entry + 1) * 52 - entry * 10;
        int differing = 0;
        for (int y = top; y < top + 52; ++y)
            for (int x = 24; x < 24 + 206; ++x) differing += !std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y));
        return differing;
    };
    // Two pictures of a row with different entries chosen differ in both entries'
    // buttons: one loses its frame and marker, the other gains them.
    for (int row = 1; row <= 3; ++row)
        for (int a = 1; a <= row + 1; ++a)
            for (int b = a + 1; b <= row + 1; ++b) {
                // b starts above a, so each pair of a row is compared once: one pair in row 1,
                // three in row 2, six in row 3.
                picture pa = load("media/back/stage" + std::to_string(row) + "-" + std::to_string(a) + ".png");
                picture pb = load("media/back/stage" + std::to_string(row) + "-" + std::to_string(b) + ".png");
                ASSERT_TRUE(pa.loaded() && pb.loaded());
                // File names count entries from 1 but differing_in_entry from 0, hence the - 1.
                // Both buttons are checked, since a change in just one would mean that the mark
                // was not moved.
                EXPECT_GT(differing_in_entry(pa, pb, a - 1), 800) << "row " << row << " entries " << a << " and " << b;
                EXPECT_GT(differing_in_entry(pa, pb, b - 1), 800) << "row " << row << " entries " << a << " and " << b;
            }
}

namespace {

// The box includes left and top but not right and bottom. Of the four ink bytes, the contrast uses
// the first three.
struct text_line {
    std::string file, text;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t ink[4] = {};
    int outline_px = 0;
};

// The painter's list of where every line of text went (screen-texts.txt beside the game folder).
std::vector<text_line> painted_lines()
{
    // If the list can't be opened, no row is read and the result stays empty, which the caller's
    // check on the number of lines turns into a failure.
    std::vector<text_line> lines;
    std::ifstream in(std::string(TORLUNE_GAME_DIR) + "/../screen-texts.txt");
    std::string row;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        std::istringstream fields(row);
        text_line line;
        std::string ink, outline;
        // Fields are split at blanks, so a file name can't contain one. The text comes last
        // because it may: std::ws skips the gap before it and getline takes the rest of the row.
        fields >> line.file >> line.left >> line.top >> line.right >> line.bottom >> ink >> outline >> line.outline_px;
        std::getline(fields >> std::ws, line.text);
        // The ink is written as eight hex digits, two for each byte: "ff640080" gives 255, 100, 0,
        // 128. std::stoi throws if a pair is missing.
        for (int c = 0; c < 4; ++c)
            line.ink[c] = static_cast<std::uint8_t>(std::stoi(ink.substr(c * 2, 2), nullptr, 16));
        lines.push_back(line);
    }
    return lines;
}

// What the game draws before a see-through picture: its backdrop, or nothing
// known (the world, which may be as light or as dark as can be).
std::string backdrop_of(const std::string& file)
{
    if (file.starts_with("media/op/control")) return "black";
    if (file == "media/back/title_font.png") return "media/back/title.png";
    if (file.starts_with("media/back/clear_font")) return "media/back/clear.png";
    // Solid pictures end up here too. That does no harm, because an opaque pixel hides its
    // backdrop and gives the same contrast over white as over black.
    return "world";
}

// The contrast of a line's ink with the ground it stands on: the ring of pixels
// just outside its box and its outline, taking the pixel nearest the ink in
// lightness after leaving out the nearest 2 % (a stray star or corner).
// See-through pixels show their backdrop; over the world, white or black,
// whichever reads worse.
double line_contrast(const picture& p, const picture* backdrop, const text_line& line)
{
    const double ink = relative_luminance(line.ink[0], line.ink[1], line.ink[2]);
    // The ring is three pixels wide and starts where the outline ends. With an outline of 2 and
    // left at 100, its left side covers x 95 to 97. The lines below clip it to the picture, so
    // text near an edge gets a narrower ring.
    const int inner = line.outline_px, outer = line.outline_px + 3;
    const int x0 = std::max(0, line.left - outer), x1 = std::min(p.width, line.right + outer);
    const int y0 = std::max(0, line.top - outer), y1 = std::min(p.height, line.bottom + outer);
    auto in_box = [&](int x, int y) {
        return x >= line.left - inner && x < line.right + inner && y >= line.top - inner && y < line.bottom + inner;
    };
    std::vector<double> ratios;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (in_box(x, y)) continue;
            const std::uint8_t* c = p.at(x, y);
            double a = c[3] / 255.0;
            double worst = std::numeric_limits<double>::max();
            std::vector<std::array<double, 3>> under;
            // A known backdrop is read at the same position, so it must be at least as large as
            // the picture over it.
            if (backdrop) {
                const std::uint8_t* b = backdrop->at(x, y);
                under.push_back({double(b[0]), double(b[1]), double(b[2])});
            } else {
                under = {{0, 0, 0}, {255, 255, 255}};
            }
            for (const auto& u : under) {
                // Ordinary alpha blending for each channel: a black pixel with alpha 51 has a =
                // 0.2 and over white becomes 255 * 0.8 = 204.
                double behind =
                    relative_luminance(c[0] * a + u[0] * (1 - a), c[1] * a + u[1] * (1 - a), c[2] * a + u[2] * (1 - a));
                worst = std::min(worst, contrast_ratio(ink, behind));
            }
            ratios.push_back(worst);
        }
    // Without any ring pixel there is nothing to compare, and the index below would have no
    // element to reach.
    if (ratios.empty()) return std::numeric_limits<double>::max();
    std::sort(ratios.begin(), ratios.end());
    // Sorted from the worst up, so the index skips the lowest fiftieth: of 1000 ratios it takes
    // the one at index 20. With fewer than 50 the division gives 0 and the very lowest counts.
    return ratios[ratios.size() / 50];
}

}  // namespace

TEST(MediaScreens, EveryLineOfTextStandsOutFromWhatLiesBehindIt)
{
    std::vector<text_line> lines = painted_lines();
    ASSERT_GT(lines.size(), 100u) << "the painter's list of texts is missing";
    double lowest = std::numeric_limits<double>::max();
    std::string lowest_line;
    picture black;
    // The size makes loaded() true, so this picture is passed on as a real backdrop. Its alpha is
    // 0 as well, but line_contrast reads only a backdrop's colour bytes.
    black.width = 640, black.height = 480;
    black.rgba.assign(640 * 480 * 4, 0);
    for (const text_line& line : lines) {
        picture p = load(line.file);
        ASSERT_TRUE(p.loaded()) << line.file;
        std::string behind = backdrop_of(line.file);
        // For "world" the picture stays empty, so the next line passes a null pointer and
        // line_contrast tries both white and black.
        picture backdrop = behind == "black" ? black : behind == "world" ? picture{} : load(behind);
        double ratio = line_contrast(p, backdrop.loaded() ? &backdrop : nullptr, line);
        // A line that falls short is reported without ending the loop, so one run names all of
        // them and still finds the lowest.
        EXPECT_GE(ratio, 4.5) << line.file << " \"" << line.text << "\"";
        if (line.file == "media/back/title.png")
            std::printf("%s on %s: %.2f:1\n", line.text.c_str(), line.file.c_str(), ratio);
        if (ratio < lowest) lowest = ratio, lowest_line = line.file + " \"" + line.text + "\"";
    }
    // The title's prompt is the game's own Japanese line (orange, top at 292); its English line is painted under it.
    const bool title_in_english = std::any_of(lines.begin(), lines.end(), [](const text_line& line) {
        // The English line is recognised by its place alone: its top lies below the prompt's, and
        // its box spans x = 320, the middle of the 640 pixel screen.
        return line.file == "media/back/title.png" && line.top >= 310 && line.top < 340 && line.left < 320 &&
               line.right > 320;
    });
    EXPECT_TRUE(title_in_english) << "the title's prompt has no English line under it";
    RecordProperty("lowest_contrast", std::to_string(lowest) + " " + lowest_line);
    std::printf("lowest contrast %.2f:1 at %s\n", lowest, lowest_line.c_str());
}
