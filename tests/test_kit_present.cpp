// The two ways a window shows its frames, through SDL's renderer (on a GPU)
// or through the window's own surface (without one), give the same pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "test_kit_windowed.h"

// The names carry versions and other detail after the rasteriser's own name, so matching a bare
// "llvmpipe" whole would miss it. "Mesa" alone decides nothing, since it begins both a software
// and a GPU name here, and an empty name counts as a GPU.
TEST(KitPresent, SoftwareRasterisersAreToldFromGpus)
{
    struct name_case {
        const char* name;
        bool software;
    };
    for (name_case c : {name_case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                        {"softpipe", true},
                        {"Software Rasterizer", true},
                        {"Mesa X11 swrast", true},
                        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                        {"AMD Radeon RX 580 (radeonsi, polaris10)", false},
                        {"", false}}) {
        EXPECT_EQ(kit::is_software_rasteriser(c.name), c.software) << c.name;
    }
}

namespace {

// Every column and every row its own colour, in alternate rows: a pixel out of place shows.
void draw_pattern()
{
    ClearDrawScreen();
    // Red and green repeat after 256 columns but blue after 200, so no two of the 640 columns
    // match: x = 0 gives (0, 0, 255) and x = 256 gives (0, 0, 199).
    for (int x = 0; x < 640; ++x) DrawBox(x, 0, x + 1, 480, GetColor(x % 256, (x * 7) % 256, 255 - x % 200), TRUE);
    for (int y = 0; y < 480; y += 2) DrawBox(0, y, 640, y + 1, GetColor((y * 3) % 256, y % 256, (y * 11) % 256), TRUE);
}

// Gives the surface row by row as 0xRRGGBB. With no surface the result is empty, which the size
// check in the test below reports.
std::vector<std::uint32_t> window_pixels(SDL_Window* window)
{
    std::vector<std::uint32_t> pixels;
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown) return pixels;
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
            Uint32 value = 0;
            // Rows are pitch bytes apart, which may be more than four times the width.
            std::memcpy(&value, static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
            Uint8 red, green, blue;
            SDL_GetRGB(value, shown->format, &red, &green, &blue);
            pixels.push_back(std::uint32_t(red << 16 | green << 8 | blue));
        }
    }
    return pixels;
}

SDL_Window* the_window()
{
    SDL_Window* window = nullptr;
    // SDL counts window ids upwards, so a window opened again after DxLib_End need not have id 1.
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    return window;
}

}  // namespace

TEST(KitPresent, TheRendererAndTheWindowSurfaceShowTheSamePixels)
{
    in_windowed_kit([] {
        struct size_case {
            int w, h;
        };
        // Whole multiples of the game's size, sizes that need bars, and one smaller than the game,
        // where the picture is shrunk.
        const size_case sizes[] = {{1280, 960}, {1400, 1000}, {640, 480}, {1920, 1440}, {2000, 1000}, {500, 400}};
        std::map<std::string, std::vector<std::vector<std::uint32_t>>> seen;
        for (const char* path : {"surface", "renderer"}) {
            SCOPED_TRACE(path);
            DxLib_End();
            // Set between DxLib_End and DxLib_Init, so that the window opened next starts on this
            // path.
            setenv("TORLUNE_PRESENT", path, 1);
            ASSERT_EQ(DxLib_Init(), 0);
            EXPECT_EQ(kit::window_present_path(), path);
            SDL_Window* window = the_window();
            ASSERT_NE(window, nullptr);
            for (size_case c : sizes) {
                SDL_SetWindowSize(window, c.w, c.h);
                draw_pattern();
                ScreenFlip();
                // Lets the kit handle the resize; the second flip then shows the same drawing at
                // the new size.
                ProcessMessage();
                ScreenFlip();
                seen[path].push_back(window_pixels(window));
            }
        }
        unsetenv("TORLUNE_PRESENT");
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            SCOPED_TRACE(std::to_string(sizes[i].w) + " x " + std::to_string(sizes[i].h));
            const auto& surface = seen["surface"][i];
            const auto& renderer = seen["renderer"][i];
            // Checked against the asked size first, or two empty captures would count as equal.
            ASSERT_EQ(surface.size(), std::size_t(sizes[i].w) * std::size_t(sizes[i].h));
            ASSERT_EQ(surface.size(), renderer.size());
            // A count keeps a failure short, where comparing the vectors whole could print
            // millions of pixels.
            std::size_t differ = 0;
            for (std::size_t p = 0; p < surface.size(); ++p) differ += surface[p] != renderer[p];
            EXPECT_EQ(differ, 0u) << "pixels that differ between the two ways";
        }
    });
}
