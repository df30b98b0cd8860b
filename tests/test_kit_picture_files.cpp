// PNG pictures are checked whole when loaded and decoded when first drawn:
// broken files are still refused at load, and every form still draws right.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>

#include "kit/kit.h"
#include "test_support.h"

namespace {

constexpr std::uint32_t red = 0xff0000, blue = 0x0000ff, black = 0;

// 32 x 16 pixels: left half red, right half blue, and a black column at x 0
// that the transparent forms leave out when the file has no alpha channel.
std::string halves_png(const std::string& name, bool alpha)
{
    return write_png_fixture(name, 32, 16, alpha, [](int x, int) {
        return 0xff000000u | (x == 0 ? black : x < 16 ? red : blue);
    });
}

std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KitPictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        ClearDrawScreen();
    }
};

TEST_F(KitPictureFiles, EveryFormOfAPngDrawsInAnyOrder)
{
    for (bool alpha : {true, false}) {
        int handle = LoadGraph(halves_png(alpha ? "halves_alpha.png" : "halves_rgb.png", alpha).c_str());
        ASSERT_GT(handle, 0);
        struct form_case {
            bool mirrored, transparent;
            std::uint32_t at_1, at_30, at_31;  // x 1, 30 and 31 of row 0, drawn at (0, 0) over green
        };
        // The opaque form first, then forms that need the file decoded again, then the first again.
        const form_case cases[] = {
            {false, false, red, blue, blue},
            {true, false, blue, red, black},
            {true, true, blue, red, alpha ? black : 0x00ff00},
            {false, true, red, blue, blue},
            {false, false, red, blue, blue},
        };
        for (const form_case& c : cases) {
            ClearDrawScreen();
            DrawBox(0, 0, 64, 64, GetColor(0, 255, 0), TRUE);
            if (c.mirrored) DrawTurnGraphF(0, 0, handle, c.transparent);
            else DrawGraph(0, 0, handle, c.transparent);
            std::string what = std::string(alpha ? "alpha" : "rgb") + (c.mirrored ? " mirrored" : "") +
                               (c.transparent ? " transparent" : "");
            EXPECT_EQ(kit::screen_pixel(1, 4), c.at_1) << what;
            EXPECT_EQ(kit::screen_pixel(30, 4), c.at_30) << what;
            EXPECT_EQ(kit::screen_pixel(31, 4), c.at_31) << what;
            EXPECT_EQ(kit::screen_pixel(40, 4), 0x00ff00u) << what;
        }
    }
}

TEST_F(KitPictureFiles, ALargePictureUnseenForSecondsDrawsTheSameAgain)
{
    // 320 x 240, large enough to be let go: a red field with a blue corner.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xffff0000u);
    SDL_Rect corner{300, 220, 20, 20};
    SDL_FillRect(s, &corner, 0xff0000ffu);
    std::string path = test_temp_dir() + "/large.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    int handle = LoadGraph(path.c_str());
    ASSERT_GT(handle, 0);
    for (int round = 0; round < 3; ++round) {
        ClearDrawScreen();
        DrawTurnGraphF(0, 0, handle, FALSE);
        EXPECT_EQ(kit::screen_pixel(5, 235), blue) << "round " << round;
        EXPECT_EQ(kit::screen_pixel(310, 5), red) << "round " << round;
        ClearDrawScreen();
        DrawGraph(0, 0, handle, FALSE);
        EXPECT_EQ(kit::screen_pixel(310, 230), blue) << "round " << round;
        EXPECT_EQ(kit::screen_pixel(5, 5), red) << "round " << round;
        // Four seconds of frames without it.
        for (int frame = 0; frame < 240; ++frame) ScreenFlip();
    }
}

TEST_F(KitPictureFiles, CellsAreCutByTheSizeInTheFileHeader)
{
    std::string path = halves_png("cells.png", true);
    int cells[3];
    EXPECT_EQ(LoadDivGraph(path.c_str(), 2, 2, 1, 16, 16, cells), 0);
    ASSERT_GT(cells[1], 0);
    DrawGraph(0, 0, cells[1], FALSE);
    EXPECT_EQ(kit::screen_pixel(0, 0), blue);
    EXPECT_EQ(kit::screen_pixel(16, 0), black);
    // A third cell would lie outside the 32 pixels.
    EXPECT_EQ(LoadDivGraph(path.c_str(), 3, 3, 1, 16, 16, cells), -1);
    EXPECT_GT(cells[0], 0);
    EXPECT_EQ(cells[2], -1);
}

TEST_F(KitPictureFiles, BrokenPngFilesAreRefusedWhenLoaded)
{
    const std::string whole = bytes_of(halves_png("whole.png", true));
    ASSERT_GT(whole.size(), 60u);
    std::string flipped = whole;
    flipped[whole.size() - 20] ^= 0x40;  // inside the picture data, before the end chunk
    struct broken {
        const char* name;
        std::string bytes;
    };
    const broken cases[] = {
        {"cut_in_half.png", whole.substr(0, whole.size() / 2)},
        {"without_end.png", whole.substr(0, whole.size() - 12)},
        {"one_bit_flipped.png", flipped},
        {"signature_only.png", whole.substr(0, 8)},
        {"garbage.png", "\x89PNG\r\n\x1a\n this is no picture at all, only words"},
    };
    for (const broken& c : cases) {
        std::string path = write_fixture(c.name, c.bytes);
        std::size_t before = kit::log_lines().size();
        EXPECT_EQ(LoadGraph(path.c_str()), -1) << c.name;
        ASSERT_GT(kit::log_lines().size(), before) << c.name;
        EXPECT_NE(kit::log_lines().back().find(c.name), std::string::npos) << kit::log_lines().back();
    }
    EXPECT_GT(LoadGraph(write_fixture("copy.png", whole).c_str()), 0);
}

}  // namespace
