// torlune-png-bench: the kit's PNG rows (libpng's progressive reader, fed a
// piece at a time) decoding every PNG of the game a slice at a time as the
// game does between frames (half a screen's pixels a slice), against SDL_image
// decoding each whole. Prints each one's cost a pixel and its heaviest slice
// (a whole picture for SDL_image), medians of the runs, and checks that both
// give the same pixels.
//   usage: torlune-png-bench [--runs N] [GAME_DIR]
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/video/png_rows.h"

namespace {

using clock_type = std::chrono::steady_clock;

constexpr std::int64_t slice_pixels = kit::screen_width * kit::screen_height / 2;

struct picture_file {
    std::string name;
    std::vector<unsigned char> bytes;
};

struct decoded {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // ARGB8888 as the kit holds them
    double seconds = 0, heaviest_slice = 0;
    bool ok = false;
};

double since(clock_type::time_point start) { return std::chrono::duration<double>(clock_type::now() - start).count(); }

int rows_a_slice(int width) { return int(std::max<std::int64_t>(1, slice_pixels / width)); }

decoded with_kit_rows(const picture_file& file)
{
    decoded out;
    std::unique_ptr<kit::detail::png_rows> rows = kit::detail::png_rows::open(file.bytes);
    if (!rows) return out;
    out.width = rows->width();
    out.height = rows->height();
    out.pixels.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    std::string error;
    while (!rows->done()) {
        const auto start = clock_type::now();
        if (!rows->decode(rows_a_slice(out.width), out.pixels.data(), out.width * 4, error)) return out;
        const double took = since(start);
        out.seconds += took;
        out.heaviest_slice = std::max(out.heaviest_slice, took);
    }
    out.ok = true;
    return out;
}

// SDL_image at once, as the kit decodes every other picture.
decoded with_sdl_image(const picture_file& file)
{
    decoded out;
    const auto start = clock_type::now();
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size())), 1);
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    out.seconds = out.heaviest_slice = since(start);
    if (argb) {
        out.width = argb->w;
        out.height = argb->h;
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(argb->pixels) +
                                                                     std::size_t(y) * std::size_t(argb->pitch));
            out.pixels.insert(out.pixels.end(), row, row + argb->w);
        }
        out.ok = true;
    }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    return out;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::vector<picture_file> game_pictures(const std::filesystem::path& game_dir)
{
    std::vector<picture_file> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game_dir / "media")) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({entry.path().lexically_relative(game_dir).string(),
                         {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    std::filesystem::path game_dir = ".";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else game_dir = argv[i];
    }
    const std::vector<picture_file> files = game_pictures(game_dir);
    std::int64_t pixels = 0;
    int differ = 0, refused = 0;
    for (const picture_file& file : files) {
        const decoded own = with_kit_rows(file), theirs = with_sdl_image(file);
        if (!own.ok || !theirs.ok) {
            ++refused;
            std::printf("%s: not decoded by %s\n", file.name.c_str(), own.ok ? "SDL_image" : "the kit's rows");
            continue;
        }
        pixels += std::int64_t(own.width) * own.height;
        if (own.pixels != theirs.pixels) {
            ++differ;
            std::printf("%s: the two decoders give other pixels\n", file.name.c_str());
        }
    }
    struct figures {
        std::vector<double> ns_a_pixel, heaviest_ms;
    } kit_runs, whole_runs;
    for (int run = 0; run < runs; ++run) {
        for (auto [decode, into] : {std::pair{&with_kit_rows, &kit_runs}, std::pair{&with_sdl_image, &whole_runs}}) {
            double seconds = 0, heaviest = 0;
            for (const picture_file& file : files) {
                const decoded got = decode(file);
                seconds += got.seconds;
                heaviest = std::max(heaviest, got.heaviest_slice);
            }
            into->ns_a_pixel.push_back(seconds * 1e9 / double(std::max<std::int64_t>(pixels, 1)));
            into->heaviest_ms.push_back(heaviest * 1e3);
        }
    }
    std::printf("%zu PNG files, %lld pixels; slices of %lld pixels; medians of %d runs\n", files.size(),
                static_cast<long long>(pixels), static_cast<long long>(slice_pixels), runs);
    std::printf("  the kit's rows, a slice at a time: %.1f ns a pixel, heaviest slice %.2f ms\n",
                median(kit_runs.ns_a_pixel), median(kit_runs.heaviest_ms));
    std::printf("  SDL_image, each picture whole:     %.1f ns a pixel, heaviest picture %.2f ms\n",
                median(whole_runs.ns_a_pixel), median(whole_runs.heaviest_ms));
    std::printf("  pictures whose pixels differ: %d; not decoded by one of them: %d\n", differ, refused);
    return differ == 0 && refused == 0 ? 0 : 1;
}
