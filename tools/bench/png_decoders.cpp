// torlune-png-bench: the kit's own PNG row decoder against libpng's
// progressive reader, each decoding every PNG of the game a slice at a time
// as the game does between frames (half a screen's pixels a slice). Prints
// each decoder's cost a pixel and its heaviest slice, medians of the runs,
// and checks that both give the same pixels.
//   usage: torlune-png-bench [--runs N] [GAME_DIR]
#include <png.h>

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

decoded with_own_rows(const picture_file& file)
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

// libpng pushed the file a piece at a time until the slice's rows have come.
struct progressive {
    decoded* out = nullptr;
    int rows_done = 0;
};

void on_header(png_structp png, png_infop info)
{
    auto* state = static_cast<progressive*>(png_get_progressive_ptr(png));
    png_set_user_limits(png, 8192, 8192);
    png_set_bgr(png);  // bytes B, G, R, A: 0xAARRGGBB in a little-endian word
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    state->out->width = int(png_get_image_width(png, info));
    state->out->height = int(png_get_image_height(png, info));
    state->out->pixels.assign(std::size_t(state->out->width) * std::size_t(state->out->height), 0);
}

void on_row(png_structp png, png_bytep row, png_uint_32 number, int)
{
    auto* state = static_cast<progressive*>(png_get_progressive_ptr(png));
    if (!row) return;
    std::memcpy(state->out->pixels.data() + std::size_t(number) * std::size_t(state->out->width), row,
                std::size_t(state->out->width) * 4);
    state->rows_done = int(number) + 1;
}

decoded with_libpng(const picture_file& file)
{
    decoded out;
    progressive state{&out};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return out;
    }
    png_set_progressive_read_fn(png, &state, on_header, on_row, nullptr);
    constexpr std::size_t piece = 1024;  // small, so that a slice ends near its rows
    std::size_t fed = 0;
    while (fed < file.bytes.size() && (out.height == 0 || state.rows_done < out.height)) {
        const auto start = clock_type::now();
        const int wanted = out.width == 0 ? 1 : std::min(out.height, state.rows_done + rows_a_slice(out.width));
        while (fed < file.bytes.size() && (out.width == 0 || state.rows_done < wanted)) {
            const std::size_t size = std::min(piece, file.bytes.size() - fed);
            png_process_data(png, info, const_cast<png_bytep>(file.bytes.data() + fed), size);
            fed += size;
        }
        const double took = since(start);
        out.seconds += took;
        out.heaviest_slice = std::max(out.heaviest_slice, took);
    }
    out.ok = state.rows_done == out.height && out.height > 0;
    png_destroy_read_struct(&png, &info, nullptr);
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
        const decoded own = with_own_rows(file), theirs = with_libpng(file);
        if (!own.ok || !theirs.ok) {
            ++refused;
            std::printf("%s: not decoded by %s\n", file.name.c_str(), own.ok ? "libpng" : "the kit's rows");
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
    } own_runs, libpng_runs;
    for (int run = 0; run < runs; ++run) {
        for (auto [decode, into] : {std::pair{&with_own_rows, &own_runs}, std::pair{&with_libpng, &libpng_runs}}) {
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
    std::printf("  the kit's rows:          %.1f ns a pixel, heaviest slice %.2f ms\n", median(own_runs.ns_a_pixel),
                median(own_runs.heaviest_ms));
    std::printf("  libpng progressive read: %.1f ns a pixel, heaviest slice %.2f ms\n", median(libpng_runs.ns_a_pixel),
                median(libpng_runs.heaviest_ms));
    std::printf("  pictures whose pixels differ: %d; not decoded by one of them: %d\n", differ, refused);
    return differ == 0 && refused == 0 ? 0 : 1;
}
