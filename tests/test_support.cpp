#include "test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL_image.h>

#include "kit/kit.h"

void ensure_headless_kit()
{
    static bool started = false;
    if (started) return;
    started = true;
    std::filesystem::current_path(TORLUNE_GAME_DIR);
    kit::set_headless(true);
    DxLib_Init();
    SetDrawScreen(DX_SCREEN_BACK);
}

std::string test_temp_dir()
{
    static std::string dir;
    if (dir.empty()) {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/torlune-test-XXXXXX";
        dir = mkdtemp(pattern);
        // Built after dir and so destroyed before it, which keeps the path usable in the
        // destructor. The error code stops remove_all from throwing there.
        static struct remover {
            ~remover()
            {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        } remove_at_exit;
    }
    return dir;
}

std::string write_fixture(const std::string& name, const std::string& content)
{
    std::string path = test_temp_dir() + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

double relative_luminance(double r, double g, double b)
{
    auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast_ratio(double luminance_a, double luminance_b)
{
    // The lighter colour goes on top, so the order of arguments does not matter: black and white
    // give 1.05 / 0.05 = 21.
    return (std::max(luminance_a, luminance_b) + 0.05) / (std::min(luminance_a, luminance_b) + 0.05);
}

std::string write_png_fixture(const std::string& name, int w, int h, bool alpha,
                              const std::function<std::uint32_t(int x, int y)>& paint)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may exceed w * 4, so rows are found through a byte pointer.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = paint(x, y);
    }
    SDL_Surface* saved = alpha ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    std::string path = test_temp_dir() + "/" + name;
    IMG_SavePNG(saved, path.c_str());
    // With alpha both pointers name one surface, which must be freed only once.
    if (saved != s) SDL_FreeSurface(saved);
    SDL_FreeSurface(s);
    return path;
}

ink_box find_ink(int left, int top, int right, int bottom, const std::function<bool(std::uint32_t pixel)>& ink)
{
    ink_box box{.left = right, .top = bottom};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (!ink(kit::screen_pixel(x, y))) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    return box;
}
