// Drawing through the kit, checked pixel by pixel on the headless back screen.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <functional>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "test_support.h"

namespace {

// Colours are 0xRRGGBB, the form in which kit::screen_pixel answers, with nothing in the top byte.
constexpr std::uint32_t red = 0xff0000, green = 0x00ff00, blue = 0x0000ff, white = 0xffffff, black = 0;

// A fixture picture painted pixel by pixel with 0xAARRGGBB; saved as PNG with
// an alpha channel, or as 24-bit BMP without one.
int make_picture(const std::string& name, int w, int h, bool alpha, std::function<std::uint32_t(int, int)> paint)
{
    // Both formats use 32 bits a pixel, so the painting loop is the same for either; without alpha
    // the top byte is ignored.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    // Rows are found through the pitch, which counts bytes and may be larger than the width times
    // four.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] = paint(x, y);
    std::string path = test_temp_dir() + "/" + name;
    if (alpha) {
        IMG_SavePNG(s, path.c_str());
    } else {
        // Converted to 24 bits before saving so that the file carries no alpha channel and takes
        // the kit's path for pictures without one.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
        SDL_SaveBMP(rgb, path.c_str());
        SDL_FreeSurface(rgb);
    }
    SDL_FreeSurface(s);
    // Returns the kit's handle for the saved file, so each fixture also goes through the real
    // loading code.
    return LoadGraph(path.c_str());
}

// Pictures with alpha need this: a bare 0xRRGGBB has alpha 0 and would be invisible when drawn
// with transparency.
std::uint32_t opaque(std::uint32_t rgb) { return 0xff000000u | rgb; }

// Left half red, right half blue: shows turns and mirrors.
int halves_picture()
{
    // Static, so the file is written and loaded once and every test shares the handle.
    static int handle = make_picture("halves.png", 16, 16, true, [](int x, int) { return opaque(x < 8 ? red : blue); });
    return handle;
}

class KitDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        ClearDrawScreen();
    }
    void TearDown() override
    {
        // Blend mode and brightness are global to the kit and would otherwise carry over into the
        // next test.
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        SetDrawBright(255, 255, 255);
    }
};

// Shift 16 picks red, 8 green and 0 blue.
int channel(std::uint32_t pixel, int shift) { return int(pixel >> shift & 0xff); }

// Every byte of the back screen, as the window or a screenshot would take it.
std::vector<std::uint32_t> screen_words()
{
    SDL_RenderFlush(kit::detail::screen_renderer());
    const SDL_Surface* screen = kit::detail::screen_surface();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(screen->pixels) +
                                                                 y * screen->pitch);
        pixels.insert(pixels.end(), row, row + screen->w);
    }
    return pixels;
}

std::size_t words_differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < a.size(); ++i) wrong += a[i] != b[i];
    return wrong;
}

}  // namespace

TEST_F(KitDrawing, BlendOpacityScalesThePicture)
{
    int h = make_picture("white.bmp", 8, 8, false, [](int, int) { return white; });
    ASSERT_GT(h, 0);
    for (int opacity : {0, 64, 128, 200, 255, 300}) {
        ClearDrawScreen();
        SetDrawBlendMode(DX_BLENDMODE_ALPHA, opacity);
        DrawGraph(10, 10, h, FALSE);
        // White over a black screen shows the opacity itself as the channel value: 64 gives about
        // 64. Values above 255 count as fully opaque, so 300 must look like 255.
        int expected = std::min(opacity, 255);
        EXPECT_NEAR(channel(kit::screen_pixel(12, 12), 8), expected, 2) << "opacity " << opacity;
    }
}

TEST_F(KitDrawing, BrightTintsPicturesAndBoxes)
{
    int h = make_picture("white2.bmp", 8, 8, false, [](int, int) { return white; });
    SetDrawBright(255, 128, 0);
    DrawGraph(0, 0, h, TRUE);
    DrawBox(20, 0, 28, 8, GetColor(255, 255, 255), TRUE);
    // x 4 lies in the picture and x 24 in the box; both are white, so each must show the tint
    // itself, 255, 128, 0.
    for (int x : {4, 24}) {
        std::uint32_t p = kit::screen_pixel(x, 4);
        EXPECT_EQ(channel(p, 16), 255);
        EXPECT_NEAR(channel(p, 8), 128, 1);
        EXPECT_EQ(channel(p, 0), 0);
    }
}

TEST_F(KitDrawing, QuarterTurnIsClockwise)
{
    DrawRotaGraph(100, 100, 1.0, M_PI / 2, halves_picture(), TRUE);
    // The picture is centred on (100, 100) and reaches 8 pixels each way, so y 95 and y 105 fall
    // in its upper and lower halves.
    EXPECT_EQ(kit::screen_pixel(100, 95), red);  // the left half is now on top
    EXPECT_EQ(kit::screen_pixel(100, 105), blue);
}

TEST_F(KitDrawing, MirrorsSwapLeftAndRight)
{
    DrawTurnGraphF(0.0f, 0.0f, halves_picture(), TRUE);
    DrawRotaGraphF(50.0f, 8.0f, 1.0, 0.0, halves_picture(), TRUE, TRUE);
    DrawRotaGraphF(100.0f, 8.0f, 2.0, 0.0, halves_picture(), TRUE, TRUE);
    // Left edges of the three drawings. The first is placed by its corner, the others by their
    // centre: 50 - 8 = 42, and at double size 100 - 16 = 84 with a width of 32.
    for (int left : {0, 42, 84}) {
        int width = left == 84 ? 32 : 16;
        EXPECT_EQ(kit::screen_pixel(left + 2, 4), blue) << left;
        EXPECT_EQ(kit::screen_pixel(left + width - 3, 4), red) << left;
    }
}

TEST_F(KitDrawing, TransparencyLeavesOutAlphaOrBlack)
{
    // With an alpha channel the invisible half is red; without one it is black.
    int with_alpha = make_picture("alpha.png", 16, 8, true, [](int x, int) { return x < 8 ? red : opaque(green); });
    int without = make_picture("keyed.bmp", 16, 8, false, [](int x, int) { return x < 8 ? black : green; });
    struct {
        int handle, transparent;
        // The colour expected in the picture's left half: the blue box behind when that half is
        // left out, the picture's own red or black when transparency is off and even alpha 0 is
        // drawn.
        std::uint32_t left;
    } cases[] = {{with_alpha, TRUE, blue}, {with_alpha, FALSE, red}, {without, TRUE, blue}, {without, FALSE, black}};
    for (auto& c : cases) {
        ClearDrawScreen();
        DrawBox(0, 0, 40, 40, GetColor(0, 0, 255), TRUE);
        DrawGraph(4, 4, c.handle, c.transparent);
        // The picture lies at x 4 to 19, so x 6 is in its left half and x 16 in the right one,
        // which is drawn in every case.
        EXPECT_EQ(kit::screen_pixel(6, 6), c.left) << c.handle << " " << c.transparent;
        EXPECT_EQ(kit::screen_pixel(16, 6), green);
    }
}

TEST_F(KitDrawing, BoxFillsOrOutlinesUpToItsFarCorner)
{
    DrawBox(10, 10, 20, 15, GetColor(0, 255, 0), TRUE);
    DrawBox(30, 10, 40, 20, GetColor(255, 0, 0), FALSE);
    EXPECT_EQ(kit::screen_pixel(10, 10), green);
    EXPECT_EQ(kit::screen_pixel(19, 14), green);
    // The far corner is not part of the box: from (10, 10) to (20, 15) it fills x 10 to 19 and y
    // 10 to 14.
    EXPECT_EQ(kit::screen_pixel(20, 14), black);
    EXPECT_EQ(kit::screen_pixel(19, 15), black);
    EXPECT_EQ(kit::screen_pixel(30, 15), red);
    EXPECT_EQ(kit::screen_pixel(35, 15), black);
}

TEST_F(KitDrawing, HalfOpaqueBlackBoxDarkens)
{
    DrawBox(0, 0, 10, 10, GetColor(200, 200, 200), TRUE);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawBox(0, 0, 10, 10, GetColor(0, 0, 0), TRUE);
    // Black at 128 of 255 leaves about half of what was there: 200 * 127 / 255 is 99.6.
    EXPECT_NEAR(channel(kit::screen_pixel(5, 5), 0), 100, 2);
}

TEST_F(KitDrawing, FractionalPositionsLeftOfZeroAreFloored)
{
    int h = make_picture("green8.bmp", 8, 8, false, [](int, int) { return green; });
    // Cutting -0.5 toward zero would give 0 and shift the picture by one pixel, which the probes
    // at 6 and 7 tell apart.
    DrawGraphF(-0.5f, -0.5f, h, FALSE);  // covers -1..6, not 0..7
    EXPECT_EQ(kit::screen_pixel(6, 6), green);
    EXPECT_EQ(kit::screen_pixel(7, 3), black);
    EXPECT_EQ(kit::screen_pixel(3, 7), black);
}

TEST_F(KitDrawing, ModiGraphStretchesToItsCorners)
{
    const std::uint32_t colours[4] = {red, green, blue, white};
    int h = make_picture("quad.png", 2, 2, true, [&](int x, int y) { return opaque(colours[y * 2 + x]); });
    // The corners run clockwise from the top left, and each of the four texels should land in its
    // own quarter of the square. The probes stay well away from the borders between quarters.
    DrawModiGraph(0, 0, 64, 0, 64, 64, 0, 64, h, FALSE);
    EXPECT_EQ(kit::screen_pixel(10, 10), red);
    EXPECT_EQ(kit::screen_pixel(53, 10), green);
    EXPECT_EQ(kit::screen_pixel(10, 53), blue);
    EXPECT_EQ(kit::screen_pixel(53, 53), white);
    EXPECT_EQ(kit::screen_pixel(65, 10), black);
    // Covers x 100 to 131, so x 128 is still in the last texel and x 133 is outside.
    DrawExtendGraphF(100.0f, 0.0f, 132.0f, 32.0f, h, FALSE);
    EXPECT_EQ(kit::screen_pixel(128, 28), white);
    EXPECT_EQ(kit::screen_pixel(133, 28), black);
}

TEST_F(KitDrawing, HugeZoomIsClippedAndCheap)
{
    // Quadrants of a full-screen picture; zoomed 30 times about the centre.
    const std::uint32_t colours[4] = {red, green, blue, white};
    int h = make_picture("screen.png", 640, 480, true,
                         [&](int x, int y) { return opaque(colours[(y >= 240) * 2 + (x >= 320)]); });
    DrawGraph(0, 0, h, TRUE);  // each form is decoded on first use: warm the one the zoom draws, time only the zoom
    auto start = std::chrono::steady_clock::now();
    DrawRotaGraphF(320.0f, 240.0f, 30.0, 0.0, h, TRUE, FALSE);
    // Reading a pixel makes SDL carry out the drawing it has batched, so it belongs inside the
    // timed stretch; without it the clock would stop before the work was done.
    std::uint32_t top_left = kit::screen_pixel(300, 220);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(top_left, red);
    // At 30 times the size, 20 pixels from the centre is less than one texel, so the four probes
    // read the texels that meet in the middle of the picture.
    EXPECT_EQ(kit::screen_pixel(340, 220), green);
    EXPECT_EQ(kit::screen_pixel(300, 260), blue);
    EXPECT_EQ(kit::screen_pixel(340, 260), white);
    EXPECT_LT(ms, 1000.0);  // walking the whole 30-fold picture took seconds; a loaded machine's milliseconds vary
}

namespace {

// The largest block SDL allocates while it runs: the scratch surface SDL's
// software renderer enlarges a scaled copy into is the size of what it walks.
struct largest_sdl_block {
    // Everything is static because SDL calls plain function pointers that carry no object. For the
    // same reason only one watch may be alive at a time: a second would save the noting functions
    // as the earlier ones, and they would then call themselves without end.
    static inline SDL_malloc_func malloc_before = nullptr;
    static inline SDL_calloc_func calloc_before = nullptr;
    static inline SDL_realloc_func realloc_before = nullptr;
    static inline SDL_free_func free_before = nullptr;
    static inline std::size_t largest = 0;

    largest_sdl_block()
    {
        largest = 0;
        // The functions in use are fetched before they are replaced, as the noting versions pass
        // every request on to them.
        SDL_GetMemoryFunctions(&malloc_before, &calloc_before, &realloc_before, &free_before);
        SDL_SetMemoryFunctions(noted_malloc, noted_calloc, noted_realloc, free_before);
    }
    // Puts SDL's earlier functions back when the scope ends. Blocks taken during the watch can
    // still be released afterwards, since they came from the same allocator.
    ~largest_sdl_block() { SDL_SetMemoryFunctions(malloc_before, calloc_before, realloc_before, free_before); }
    static void* noted_malloc(std::size_t size)
    {
        largest = std::max(largest, size);
        return malloc_before(size);
    }
    static void* noted_calloc(std::size_t count, std::size_t size)
    {
        // The block's size is the product of the two arguments, to compare with the sizes noted by
        // the others.
        largest = std::max(largest, count * size);
        return calloc_before(count, size);
    }
    static void* noted_realloc(void* block, std::size_t size)
    {
        // Notes the full new size and not the growth, since the question is how large one block
        // gets.
        largest = std::max(largest, size);
        return realloc_before(block, size);
    }
};

// Every pixel of the back screen, to compare two drawings.
std::vector<std::uint32_t> whole_screen()
{
    // Row by row from the top left, 640 * 480 = 307200 values, so equal indexes in two results
    // mean the same pixel.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels.push_back(kit::screen_pixel(x, y));
    return pixels;
}

// No two neighbours alike, with clear, opaque and half-seen texels, to show any
// texel taken for its neighbour and any blend done another way.
int busy_picture(const std::string& name, int w, int h)
{
    return make_picture(name, w, h, true, [](int x, int y) {
        // Three kinds of alpha: at y 0, x 0 gives 0 (clear), x 3 gives 255 (opaque), and x 1 gives
        // 40 + 13 = 53. The last kind stays between 40 and 239 and so is always partly seen.
        const std::uint32_t alpha = (x + 2 * y) % 5 == 0       ? 0
                                    : (x * 7 + y * 3) % 3 == 0 ? 255
                                                               : 40 + (x * 13 + y * 29) % 200;
        return alpha << 24 | std::uint32_t(x * 37 % 256) << 16 | std::uint32_t(y * 59 % 256) << 8 |
               std::uint32_t((x ^ y) % 256);
    });
}

}  // namespace

TEST_F(KitDrawing, ZoomsReachingOffTheScreenEnlargeOnlyAboutOneScreenful)
{
    const std::uint32_t colours[4] = {red, green, blue, white};
    int h = make_picture("screen_zooms.png", 640, 480, true,
                         [&](int x, int y) { return opaque(colours[(y >= 240) * 2 + (x >= 320)]); });
    DrawGraph(0, 0, h, TRUE);  // decoded before the zooms are watched
    // Makes SDL finish the first drawing now, so that its allocations are not counted against a
    // zoom.
    kit::screen_pixel(0, 0);
    // Bytes of one full screen at 4 a pixel: 1228800. The limit below allows a tenth more, while a
    // whole 640 x 480 picture at twice the size would need 4915200.
    const std::size_t screenful = 640 * 480 * 4;
    // The ending's zooms about the centre, and ones reaching off one side or corner.
    const struct {
        float x, y;
        double scale;
    } zooms[] = {{320, 240, 2.0}, {320, 240, 3.0}, {320, 240, 30.0}, {0, 0, 2.0}, {640, 240, 2.0}, {320, 0, 2.0}};
    for (const auto& zoom : zooms) {
        std::size_t largest = 0;
        {
            // Lives only in this inner block, which has to include the pixel read: the scratch
            // surface is allocated when the batch is drawn, not when the zoom is called.
            largest_sdl_block watch;
            DrawRotaGraphF(zoom.x, zoom.y, zoom.scale, 0.0, h, TRUE, FALSE);
            kit::screen_pixel(0, 0);  // SDL draws what it batched
            largest = largest_sdl_block::largest;
        }
        EXPECT_LT(largest, screenful * 11 / 10) << zoom.x << " " << zoom.y << " x" << zoom.scale;
    }
}

TEST_F(KitDrawing, ZoomsCutToTheScreenDrawTheSamePixelsAsWhole)
{
    int screen_sized = busy_picture("busy_screen.png", 640, 480);
    int small = busy_picture("busy_small.png", 37, 23);
    int background = make_picture("busy_back.bmp", 640, 480, false, [](int x, int y) {
        return std::uint32_t(x * 3 % 256) << 16 | std::uint32_t(y % 256) << 8 | 0x40;
    });
    // Whole-number zooms are cut; 2.5, 1.37 and 7.3 show the zooms left whole.
    const struct {
        int handle;
        float x, y;
        double scale;
        int opacity;
        int bright;
    } cases[] = {
        {screen_sized, 320, 240, 2.0, 255, 255},       {screen_sized, 320, 240, 3.0, 255, 255},
        {screen_sized, 320, 240, 2.0, 128, 255},       {screen_sized, 320, 240, 3.0, 255, 150},
        {screen_sized, 10.5f, 470.25f, 2.0, 255, 255}, {screen_sized, 321, 239, 2.5, 200, 255},
        {screen_sized, 600, 30, 1.37, 255, 255},       {small, 5, 5, 7.3, 255, 255},
        {small, 630.75f, 240, 13.0, 90, 200},          {small, 320, -20.5f, 4.0, 255, 255},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> drawn[2];
        // Draws each case both ways with the same background, opacity and tint, so the cutting is
        // the only difference between the two screens.
        for (bool cut : {true, false}) {
            ClearDrawScreen();
            DrawGraph(0, 0, background, FALSE);
            SetDrawBlendMode(c.opacity < 255 ? DX_BLENDMODE_ALPHA : DX_BLENDMODE_NOBLEND, c.opacity);
            SetDrawBright(255, c.bright, c.bright);
            kit::detail::cut_scaled_copies(cut);
            DrawRotaGraphF(c.x, c.y, c.scale, 0.0, c.handle, TRUE, FALSE);
            // Turned back on at once, since the switch is global and cutting is what the other
            // tests expect.
            kit::detail::cut_scaled_copies(true);
            SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
            SetDrawBright(255, 255, 255);
            // The flag is the index: drawn[0] holds the whole zoom and drawn[1] the cut one.
            drawn[cut] = whole_screen();
        }
        int differing = 0;
        // Counts the differing pixels, so a failure reports one number and not hundreds of
        // thousands of lines.
        for (std::size_t i = 0; i < drawn[0].size(); ++i) differing += drawn[0][i] != drawn[1][i];
        EXPECT_EQ(differing, 0) << c.x << " " << c.y << " x" << c.scale;
    }
}

TEST_F(KitDrawing, BadHandlesDrawNothing)
{
    int h = make_picture("green_bad.bmp", 8, 8, false, [](int, int) { return green; });
    // A failed load's handle, zero, and a number far past a handle that was just given out.
    for (int bad : {-1, 0, h + 100000}) {
        DrawGraph(0, 0, bad, FALSE);
        DrawRotaGraphF(20.0f, 20.0f, 2.0, 1.0, bad, TRUE);
        DrawModiGraph(0, 0, 64, 0, 64, 64, 0, 64, bad, FALSE);
    }
    // Walks a slanted line through the area the drawings would have covered; the screen was
    // cleared in SetUp, so it must still be black.
    for (int x = 0; x < 64; x += 3) ASSERT_EQ(kit::screen_pixel(x, x / 2), black);
}

TEST_F(KitDrawing, DivGraphCutsCellsRowByRowInCellsOfAnyShape)
{
    // 3 across, 2 down: cell n is painted with colour n + 1. Cells wider than
    // tall and taller than wide step across by their width and down by their height.
    const std::uint32_t colours[6] = {red, green, blue, white, 0x808080, 0xffff00};
    const struct {
        int w, h;
    } shapes[] = {{4, 4}, {6, 3}, {3, 5}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + " x " + std::to_string(shape.h));
        const std::string path =
            test_temp_dir() + "/sheet_" + std::to_string(shape.w) + "x" + std::to_string(shape.h) + ".png";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3 * shape.w, 2 * shape.h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] =
                    opaque(colours[y / shape.h * 3 + x / shape.w]);
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        int cells[6] = {};
        ASSERT_EQ(LoadDivGraph(path.c_str(), 6, 3, 2, shape.w, shape.h, cells), 0);
        ClearDrawScreen();
        for (int i = 0; i < 6; ++i) {
            DrawGraph(i * 10, 0, cells[i], FALSE);
            EXPECT_EQ(kit::screen_pixel(i * 10, 0), colours[i]) << i;
            EXPECT_EQ(kit::screen_pixel(i * 10 + shape.w - 1, shape.h - 1), colours[i]) << i;
            EXPECT_EQ(kit::screen_pixel(i * 10 + shape.w, 0), black) << i << ": drawn wider than its cell";
            EXPECT_EQ(kit::screen_pixel(i * 10, shape.h), black) << i << ": drawn taller than its cell";
        }
    }
}

TEST_F(KitDrawing, MissingPictureGivesMinusOneAndALogLine)
{
    EXPECT_EQ(LoadGraph("media/back/no_such_picture.png"), -1);
    ASSERT_FALSE(kit::log_lines().empty());
    EXPECT_NE(kit::log_lines().back().find("media/back/no_such_picture.png"), std::string::npos);
    // Filled with 7 to show that a failed load writes -1 into every cell and does not leave the
    // array as it was.
    int cells[3] = {7, 7, 7};
    EXPECT_EQ(LoadDivGraph("media\\enemy\\none.png", 3, 3, 1, 64, 64, cells), -1);
    // The path was given with backslashes, and the log names it with forward slashes.
    EXPECT_NE(kit::log_lines().back().find("media/enemy/none.png"), std::string::npos);
    for (int c : cells) EXPECT_EQ(c, -1);
}

namespace {

// Every alpha against every colour value, over a screen of every colour value,
// placed faded at every opacity, on the screen and reaching off it: the kit's
// own blending gives SDL's pixels, every byte of them.
TEST_F(KitDrawing, FadedPlacementsBlendToSdlsPixels)
{
    const int overlay = make_picture("faded_overlay.png", 256, 256, true, [](int x, int y) {
        return std::uint32_t(y) << 24 | std::uint32_t(x) << 16 | std::uint32_t(255 - x) << 8 |
               std::uint32_t(x * 7 % 256);
    });
    const int under = make_picture("faded_under.png", 640, 480, false, [](int x, int y) {
        return std::uint32_t((x + y) % 256) << 16 | std::uint32_t(x * 3 % 256) << 8 | std::uint32_t(y % 256);
    });
    auto draw = [&](int opacity, bool ours) {
        kit::detail::draw_placements_ourselves(ours);
        SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
        DrawGraph(0, 0, under, FALSE);
        SetDrawBlendMode(DX_BLENDMODE_ALPHA, opacity);
        DrawGraph(10, 20, overlay, TRUE);
        DrawGraph(500, 300, overlay, TRUE);
        DrawGraph(-100, -60, overlay, TRUE);
        kit::detail::draw_placements_ourselves(true);
        return screen_words();
    };
    int differing_opacities = 0;
    for (int opacity = 1; opacity < 255; ++opacity) {
        const std::size_t wrong = words_differing(draw(opacity, false), draw(opacity, true));
        differing_opacities += wrong > 0;
        EXPECT_EQ(wrong, 0u) << "at opacity " << opacity;
        if (wrong > 0 && differing_opacities > 3) break;
    }
}

}  // namespace

// Opaque and transparent placements are the kit's own copies: SDL's pixels, every byte.
TEST_F(KitDrawing, PlainPlacementsGiveSdlsPixels)
{
    // An odd width leaves a last pixel after the pairs; columns 0 and 1 are clear and opaque.
    const int sprite = make_picture("plain_sprite.png", 33, 17, true, [](int x, int y) {
        const std::uint32_t alpha = x == 0 ? 0 : x == 1 ? 255 : std::uint32_t(x * y * 37 % 256);
        return alpha << 24 | std::uint32_t(x * 7) << 16 | std::uint32_t(y * 13) << 8 | std::uint32_t(x + y);
    });
    const int page = make_picture("plain_page.bmp", 640, 480, false, [](int x, int y) {
        return std::uint32_t(x % 256) << 16 | std::uint32_t(y % 256) << 8 | std::uint32_t((x ^ y) % 256);
    });
    struct placement {
        const char* where;
        int x, y;
    };
    const placement placements[] = {
        {"inside", 100, 50},
        {"over the left edge", -5, 200},
        {"over the top edge", 300, -9},
        {"over the right edge", 630, 100},
        {"over the bottom edge", 20, 470},
        {"in the far corner", 625, 470},
        {"wholly off the screen", -40, 100},
    };
    // The second placement lands on the first, whose blended pixels carry their alphas.
    auto draw = [&](const placement& p, bool ours, int transparent, bool tinted) {
        kit::detail::draw_placements_ourselves(ours);
        DrawGraph(0, 0, page, FALSE);
        if (tinted) SetDrawBright(200, 100, 50);
        DrawGraph(p.x, p.y, sprite, transparent);
        DrawGraph(p.x + 3, p.y + 2, sprite, transparent);
        SetDrawBright(255, 255, 255);
        kit::detail::draw_placements_ourselves(true);
        return screen_words();
    };
    for (const placement& p : placements) {
        for (int transparent : {FALSE, TRUE}) {
            for (bool tinted : {false, true}) {
                const std::size_t wrong =
                    words_differing(draw(p, false, transparent, tinted), draw(p, true, transparent, tinted));
                EXPECT_EQ(wrong, 0u) << p.where << (transparent ? ", transparent" : ", opaque")
                                     << (tinted ? ", tinted" : "");
            }
        }
    }
    DrawGraph(0, 0, page, FALSE);
    DrawGraph(100, 50, sprite, FALSE);
    EXPECT_EQ(kit::screen_pixel(100, 50 + 15), 0u << 16 | 195u << 8 | 15u)
        << "an opaque placement shows even the clear pixels' colours";
    DrawGraph(0, 0, page, FALSE);
    DrawGraph(100, 50, sprite, TRUE);
    EXPECT_EQ(kit::screen_pixel(100, 50 + 15), 100u << 16 | 65u << 8 | (100u ^ 65u)) << "a clear pixel leaves the page";
    EXPECT_EQ(kit::screen_pixel(101, 50 + 15), 7u << 16 | 195u << 8 | 16u) << "an opaque one covers it";
}

TEST_F(KitDrawing, ClearingLeavesTheScreenAsSdlClearsIt)
{
    const int page = make_picture("clear_page.bmp", 640, 480, false, [](int x, int y) {
        return std::uint32_t(x % 256) << 16 | std::uint32_t(y % 256) << 8 | 0x40u;
    });
    DrawGraph(0, 0, page, FALSE);
    SDL_Renderer* renderer = kit::detail::screen_renderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const std::vector<std::uint32_t> sdl = screen_words();
    DrawGraph(0, 0, page, FALSE);
    ASSERT_NE(words_differing(sdl, screen_words()), 0u);
    ClearDrawScreen();
    EXPECT_EQ(words_differing(sdl, screen_words()), 0u);
}
