// Pictures decoded ahead: the kit decodes the pictures the game lists a slice
// after each frame and makes them drawable, so that drawing them later decodes
// nothing, and the PNG files are decoded row by row to the same pixels as
// SDL_image gives.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/video/png_rows.h"
#include "test_support.h"

namespace {

// A picture whose every pixel differs from its neighbours in every channel,
// alpha included when asked: any filter or channel mistake shows.
std::string busy_png(const std::string& name, int w, int h, bool alpha)
{
    return write_png_fixture(name, w, h, alpha, [](int x, int y) {
        return std::uint32_t((x * 7 + y * 3) & 0xff) << 24 | std::uint32_t((x * 13) ^ y) % 256 << 16 |
               std::uint32_t(x + y * 5) % 256 << 8 | std::uint32_t(x * y) % 256;
    });
}

std::vector<unsigned char> bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SDL_image's pixels as ARGB8888, row by row.
std::vector<std::uint32_t> whole_decode(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    EXPECT_NE(loaded, nullptr) << path;
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch);
        pixels.insert(pixels.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    return pixels;
}

// The rows decoded `step` at a time.
std::vector<std::uint32_t> row_decode(const std::vector<unsigned char>& png, int step, std::string& error)
{
    auto rows = kit::detail::png_rows::open(png);
    if (!rows) return {};
    std::vector<std::uint32_t> pixels(std::size_t(rows->width()) * rows->height());
    while (!rows->done())
        if (!rows->decode(step, pixels.data(), rows->width() * 4, error)) return {};
    return pixels;
}

TEST(KitPngRows, DecodesEveryFilterAndFormAsSdlImageDoesInAnySteps)
{
    for (bool alpha : {true, false}) {
        const std::string path = busy_png(alpha ? "busy_rgba.png" : "busy_rgb.png", 97, 61, alpha);
        const std::vector<std::uint32_t> expected = whole_decode(path);
        auto rows = kit::detail::png_rows::open(bytes_of(path));
        ASSERT_TRUE(rows) << path;
        EXPECT_EQ(rows->has_alpha(), alpha);
        for (int step : {1, 7, 61, 1000}) {
            std::string error;
            EXPECT_EQ(row_decode(bytes_of(path), step, error), expected) << path << " by " << step << ": " << error;
        }
    }
}

TEST(KitPngRows, EveryPictureOfTheGameDecodesAsSdlImageDoes)
{
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TORLUNE_GAME_DIR) + "/media")) {
        if (entry.path().extension() != ".png") continue;
        std::string error;
        EXPECT_EQ(row_decode(bytes_of(entry.path().string()), 64, error), whole_decode(entry.path().string()))
            << entry.path() << ": " << error;
        ++checked;
    }
    EXPECT_GT(checked, 80);
}

TEST(KitPngRows, DamagedImageDataIsRefusedWithAReason)
{
    std::vector<unsigned char> png = bytes_of(busy_png("damaged.png", 64, 64, true));
    // The first image data chunk's zlib stream, its first bytes overwritten (the chunk walk is the loader's).
    const std::string bytes(png.begin(), png.end());
    const std::size_t data = bytes.find("IDAT") + 4;
    ASSERT_NE(data, std::string::npos + 4);
    for (std::size_t i = 2; i < 40; ++i) png[data + i] = 0xff;
    std::string error;
    EXPECT_TRUE(row_decode(png, 8, error).empty());
    EXPECT_NE(error.find("image data"), std::string::npos) << error;
}

TEST(KitPngRows, LeavesOtherFormsToSdlImage)
{
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 8, SDL_PIXELFORMAT_INDEX8);
    const std::string path = test_temp_dir() + "/palette.png";
    IMG_SavePNG(grey, path.c_str());
    SDL_FreeSurface(grey);
    EXPECT_FALSE(kit::detail::png_rows::open(bytes_of(path)));
    EXPECT_FALSE(kit::detail::png_rows::open({}));
}

class KitPicturesAhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        ScreenFlip();  // counts from a fresh frame
    }
    void TearDown() override { kit::detail::show_finished_frames(true); }
    // Draws the picture (in the form made ahead) and says whether the drawing had to decode it.
    static bool decoded_while_drawing(int handle)
    {
        ScreenFlip();
        ClearDrawScreen();
        DrawGraph(0, 0, handle, TRUE);
        return kit::picture_decoding_this_frame().while_drawing > 0;
    }
};

TEST_F(KitPicturesAhead, AListedPictureIsReadyByTheNextFrame)
{
    const int listed = LoadGraph(busy_png("listed.png", 64, 64, true).c_str());
    const int unlisted = LoadGraph(busy_png("unlisted.png", 64, 64, true).c_str());
    kit::prepare_pictures({listed});
    EXPECT_FALSE(decoded_while_drawing(listed));
    EXPECT_TRUE(decoded_while_drawing(unlisted));
    // Drawn once, a picture's form stays: nothing more to decode.
    EXPECT_FALSE(decoded_while_drawing(unlisted));
    kit::prepare_pictures({});
}

TEST_F(KitPicturesAhead, AScreenfulTakesSeveralFramesAndDrawsTheSame)
{
    const std::string path = busy_png("background.png", 1280, 960, true);
    const int slowly = LoadGraph(path.c_str());
    const int at_once = LoadGraph(path.c_str());
    kit::prepare_pictures({slowly});
    ScreenFlip();  // its memory is begun
    ScreenFlip();
    EXPECT_GT(kit::picture_decoding_this_frame().ahead, 0);
    EXPECT_LT(kit::picture_decoding_this_frame().ahead, 1280 * 960) << "a screenful is spread over frames";
    for (int frame = 0; frame < 60; ++frame) ScreenFlip();
    EXPECT_FALSE(decoded_while_drawing(slowly));
    std::vector<std::uint32_t> drawn;
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5) drawn.push_back(kit::screen_pixel(x, y));
    EXPECT_TRUE(decoded_while_drawing(at_once));
    EXPECT_EQ(kit::picture_decoding_this_frame().largest_while_drawing, 1280 * 960);
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5) expected.push_back(kit::screen_pixel(x, y));
    EXPECT_EQ(drawn, expected);
    kit::prepare_pictures({});
}

TEST_F(KitPicturesAhead, APictureDroppedFromTheListIsDecodedAgainWhenDrawn)
{
    const int dropped = LoadGraph(busy_png("dropped.png", 64, 64, true).c_str());
    kit::prepare_pictures({dropped});
    ScreenFlip();
    kit::prepare_pictures({});
    EXPECT_TRUE(decoded_while_drawing(dropped));
}

// Every pixel of the screen's top-left `w` x `h`.
std::vector<std::uint32_t> screen_corner(int w, int h)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(kit::screen_pixel(x, y));
    return pixels;
}

struct ahead_case {
    const char* name;
    bool alpha_channel;
    bool see_through;       // some pixels are not opaque (black ones, without an alpha channel)
    int drawn_transparent;  // DrawGraph's TransFlag
    bool ready;             // the form it is drawn in was made ahead
};

// The form made ahead is the transparent one; an opaque picture's serves it
// drawn opaque too. Any other form is made as it is drawn, decoding the file
// again, as for a picture never listed.
const ahead_case ahead_cases[] = {
    {"opaque, drawn opaque", true, false, FALSE, true},
    {"opaque, drawn transparent", true, false, TRUE, true},
    {"see-through, drawn transparent", true, true, TRUE, true},
    {"see-through, drawn opaque", true, true, FALSE, false},
    {"no alpha channel, black drawn transparent", false, true, TRUE, true},
    {"no alpha channel, black drawn opaque", false, true, FALSE, false},
};

TEST_F(KitPicturesAhead, AListedPictureIsMadeDrawableAheadAndDrawsTheSame)
{
    constexpr int w = 96, h = 64;
    for (const ahead_case& c : ahead_cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_png_fixture(
            std::string("formed_") + std::to_string(&c - ahead_cases) + ".png", w, h, c.alpha_channel,
            [&c](int x, int y) {
                const std::uint32_t rgb = std::uint32_t(x * 2) << 16 | std::uint32_t(y * 3) << 8 | std::uint32_t(x ^ y);
                if (!c.see_through) return 0xff000000u | rgb;
                if (!c.alpha_channel) return (x + y) % 5 == 0 ? 0xff000000u : 0xff000000u | rgb;
                return std::uint32_t((x * 11 + y) & 0xff) << 24 | rgb;
            });
        const int listed = LoadGraph(path.c_str());
        const int at_once = LoadGraph(path.c_str());
        kit::prepare_pictures({listed});
        for (int frame = 0; frame < 3; ++frame) ScreenFlip();
        ClearDrawScreen();
        DrawGraph(0, 0, listed, c.drawn_transparent);
        EXPECT_EQ(kit::picture_decoding_this_frame().while_drawing == 0, c.ready);
        EXPECT_EQ(kit::picture_decoding_this_frame().formed_while_drawing == 0, c.ready);
        const std::vector<std::uint32_t> drawn = screen_corner(w, h);
        ScreenFlip();
        ClearDrawScreen();
        DrawGraph(0, 0, at_once, c.drawn_transparent);
        EXPECT_EQ(kit::picture_decoding_this_frame().formed_while_drawing, std::int64_t(w) * h);
        EXPECT_EQ(drawn, screen_corner(w, h));
        kit::prepare_pictures({});
    }
}

TEST_F(KitPicturesAhead, OneNewFormIsMadeAheadAFrame)
{
    const int first = LoadGraph(busy_png("first_formed.png", 32, 32, true).c_str());
    const int second = LoadGraph(busy_png("second_formed.png", 32, 32, true).c_str());
    kit::prepare_pictures({first, second});
    ScreenFlip();
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_ahead, 32 * 32);
    ScreenFlip();
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_ahead, 32 * 32);
    DrawGraph(0, 0, first, TRUE);
    DrawGraph(0, 0, second, TRUE);
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_while_drawing, 0);
    kit::prepare_pictures({});
}

// A browser that makes up several steps at one animation frame shows only the
// last of them, and that one does the frame's work ahead: the others add none.
TEST_F(KitPicturesAhead, FramesTheWindowNeverShowsLeaveTheWorkAheadToTheShownOne)
{
    const int listed = LoadGraph(busy_png("made_up_steps.png", 64, 64, true).c_str());
    kit::prepare_pictures({listed});
    kit::detail::show_finished_frames(false);
    for (int step = 0; step < 3; ++step) {
        ScreenFlip();
        EXPECT_EQ(kit::picture_decoding_this_frame().ahead, 0) << "made-up step " << step;
        EXPECT_EQ(kit::picture_decoding_this_frame().formed_ahead, 0) << "made-up step " << step;
    }
    kit::detail::show_finished_frames(true);
    ScreenFlip();
    EXPECT_EQ(kit::picture_decoding_this_frame().ahead, 64 * 64);
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_ahead, 64 * 64);
    kit::prepare_pictures({});
}

// A sprite decoded and made drawable ahead is drawn mirrored from that form:
// its file is not decoded again, nor a second form made, and the mirrored
// cell is the upright one turned about its middle.
TEST_F(KitPicturesAhead, AMirroredDrawingDecodesNothingAgain)
{
    // Without an alpha channel: drawn over black, its transparent black stays black.
    const std::string path = busy_png("mirrored_sprite.png", 96, 32, false);
    int cells[3] = {};
    ASSERT_EQ(LoadDivGraph(path.c_str(), 3, 3, 1, 32, 32, cells), 0);
    kit::prepare_pictures({cells[0]});
    ScreenFlip();
    ScreenFlip();
    ClearDrawScreen();
    DrawTurnGraphF(100.0f, 50.0f, cells[1], TRUE);
    EXPECT_EQ(kit::picture_decoding_this_frame().while_drawing, 0) << "the file was decoded again";
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_while_drawing, 0) << "a second form was made";
    const std::vector<std::uint32_t> upright = whole_decode(path);
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            wrong += kit::screen_pixel(100 + x, 50 + y) != (upright[std::size_t(y * 96 + 32 + 31 - x)] & 0xffffff);
    EXPECT_EQ(wrong, 0) << "pixels of the mirrored cell differ from the upright cell turned";
    kit::prepare_pictures({});
}

// A step the window will not show draws nothing over the frame it shows, yet
// does to the kit all its drawings would: a picture first drawn in it is made
// drawable there, so the shown step after it decodes nothing.
TEST_F(KitPicturesAhead, AStepTheWindowWillNotShowLeavesTheShownFrameAlone)
{
    const int picture = LoadGraph(busy_png("unshown_step.png", 64, 64, true).c_str());
    ASSERT_EQ(ProcessMessage(), 0);
    ClearDrawScreen();
    DrawBox(0, 0, 640, 480, GetColor(10, 20, 30), TRUE);
    ScreenFlip();
    kit::detail::show_finished_frames(false);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ClearDrawScreen(), 0);
    EXPECT_EQ(DrawBox(0, 0, 640, 480, GetColor(200, 0, 0), TRUE), 0);
    EXPECT_EQ(DrawGraph(0, 0, picture, TRUE), 0);
    EXPECT_EQ(DrawTurnGraphF(64.0f, 0.0f, picture, TRUE), 0);
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_while_drawing, 64 * 64) << "the drawing's work on the kit";
    EXPECT_EQ(kit::screen_pixel(0, 0), 0x0a141eu) << "the unshown step drew over the shown frame";
    EXPECT_EQ(kit::screen_pixel(320, 240), 0x0a141eu);
    ScreenFlip();
    kit::detail::show_finished_frames(true);
    ASSERT_EQ(ProcessMessage(), 0);
    ClearDrawScreen();
    DrawGraph(0, 0, picture, TRUE);
    EXPECT_EQ(kit::picture_decoding_this_frame().while_drawing, 0);
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_while_drawing, 0);
    EXPECT_NE(kit::screen_pixel(320, 240), 0x0a141eu) << "a shown step draws";
    ScreenFlip();
}

// One frame's slice (a quarter of a 640 x 480 screen's pixels) is shared by
// every listed picture still waiting, not spent afresh on each.
TEST_F(KitPicturesAhead, TheFramesSliceIsSharedByEveryPictureWaiting)
{
    constexpr std::int64_t slice = 640 * 240;
    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i)
        waiting.push_back(LoadGraph(busy_png("shared" + std::to_string(i) + ".png", 640, 120, true).c_str()));
    kit::prepare_pictures(waiting);
    ScreenFlip();
    EXPECT_EQ(kit::picture_decoding_this_frame().ahead, slice) << "three pictures of half a slice each";
    ScreenFlip();
    EXPECT_EQ(kit::picture_decoding_this_frame().ahead, slice / 2) << "the third picture's rows";
    kit::prepare_pictures({});
}

// Decoding ahead and making drawable ahead share the frame's one slice: no
// frame carries a slice of each.
TEST_F(KitPicturesAhead, DecodingAndFormingShareTheFramesOneSlice)
{
    constexpr std::int64_t slice = 640 * 240, screenful = 640 * 480;
    const int page = LoadGraph(busy_png("one_slice.png", 640, 480, true).c_str());
    kit::prepare_pictures({page});
    std::int64_t decoded = 0, formed = 0;
    for (int frame = 0; frame < 4; ++frame) {
        ScreenFlip();
        const kit::picture_decoding work = kit::picture_decoding_this_frame();
        EXPECT_LE(work.ahead + work.formed_ahead, slice) << "frame " << frame;
        decoded += work.ahead;
        formed += work.formed_ahead;
    }
    EXPECT_EQ(decoded, screenful);
    EXPECT_EQ(formed, screenful) << "a screenful is ready in four frames";
    EXPECT_FALSE(decoded_while_drawing(page));
    kit::prepare_pictures({});
}

// Beginning a large picture's memory (its pixels, then its form) is all a
// frame does ahead, and only a frame that has done nothing else ahead does it.
TEST_F(KitPicturesAhead, BeginningALargePicturesMemoryIsAFramesWholeWorkAhead)
{
    constexpr std::int64_t slice = 640 * 240, small = 64 * 64;
    const int first = LoadGraph(busy_png("before_large.png", 64, 64, true).c_str());
    const int large = LoadGraph(busy_png("large.png", 1280, 960, true).c_str());
    kit::prepare_pictures({first, large});
    std::vector<kit::picture_decoding> work;
    for (int frame = 0; frame < 14; ++frame) {
        ScreenFlip();
        work.push_back(kit::picture_decoding_this_frame());
    }
    EXPECT_EQ(work[0].ahead, small) << "the small picture, and not the large one's memory";
    EXPECT_EQ(work[0].formed_ahead, small);
    EXPECT_EQ(work[1].ahead + work[1].formed_ahead, 0)
        << "the large picture's pixels are begun by a frame of their own";
    // 1280 x 960 is eight slices of rows; then its form is begun by a frame of its own.
    for (int frame = 2; frame < 10; ++frame) EXPECT_EQ(work[std::size_t(frame)].ahead, slice) << "frame " << frame;
    EXPECT_EQ(work[10].ahead + work[10].formed_ahead, 0) << "the large picture's form is begun by a frame of its own";
    EXPECT_EQ(work[11].formed_ahead, slice);
    EXPECT_FALSE(decoded_while_drawing(large));
    kit::prepare_pictures({});
}

TEST_F(KitPicturesAhead, NowDecodesTheWholeListBeforeReturning)
{
    const int first = LoadGraph(busy_png("first.png", 640, 480, true).c_str());
    const int second = LoadGraph(busy_png("second.png", 640, 480, false).c_str());
    kit::prepare_pictures({first, second, -1, 0, 123456}, true);
    ClearDrawScreen();
    DrawGraph(0, 0, first, TRUE);
    DrawGraph(0, 0, second, TRUE);
    EXPECT_EQ(kit::picture_decoding_this_frame().while_drawing, 0);
    EXPECT_EQ(kit::picture_decoding_this_frame().formed_while_drawing, 0);
    kit::prepare_pictures({});
}

}  // namespace
