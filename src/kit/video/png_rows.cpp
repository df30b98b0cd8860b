// The rows come from libpng's progressive reader, fed the file a piece at a
// time until a slice's rows have come: libpng brings its own limits, checks
// and every filter, and the kit keeps only the slicing and the pixel form.
#include "kit/video/png_rows.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

#include "kit/video/picture_headers.h"
#include "kit/video/png_chunks.h"

namespace kit::detail {

namespace {

constexpr int colour_rgb = 2, colour_rgba = 6;
constexpr std::size_t piece = 256;  // small, so that a slice ends near its rows

// Each row's bytes to pixels 0xAARRGGBB, with or without their own alpha.
template <int channels>
void row_to_pixels(const unsigned char* in, std::uint32_t* out, int width)
{
    for (int x = 0; x < width; ++x, in += channels) {
        const std::uint32_t alpha = channels == 4 ? in[3] : 0xff;
        out[x] = alpha << 24 | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
    }
}

}  // namespace

struct png_rows::stream {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Where the rows of the slice being decoded go.
    std::uint32_t* pixels = nullptr;
    std::size_t pitch = 0;
    int width = 0, height = 0, channels = 0, rows_done = 0;
    std::string error;

    ~stream() { png_destroy_read_struct(&png, &info, nullptr); }

    static stream& of(png_structp png) { return *static_cast<stream*>(png_get_progressive_ptr(png)); }

    static void on_error(png_structp png, png_const_charp message)
    {
        static_cast<stream*>(png_get_error_ptr(png))->error = message;
        png_longjmp(png, 1);
    }
    static void on_warning(png_structp, png_const_charp) {}
    static void on_header(png_structp png, png_infop info) { png_read_update_info(png, info); }
    static void on_row(png_structp png, png_bytep row, png_uint_32 number, int)
    {
        stream& s = of(png);
        if (!row || int(number) != s.rows_done || int(number) >= s.height) return;
        auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(s.pixels) + number * s.pitch);
        if (s.channels == 4) row_to_pixels<4>(row, out, s.width);
        else row_to_pixels<3>(row, out, s.width);
        ++s.rows_done;
    }
};

png_rows::~png_rows() = default;

std::unique_ptr<png_rows> png_rows::open(const std::vector<unsigned char>& png)
{
    std::unique_ptr<png_rows> rows(new png_rows);
    bool plain = false, keyed = false, has_data = false;
    const png_walk_end walk = walk_png_chunks(png, [&](const png_chunk& chunk) {
        const unsigned char* data = chunk.data;
        if (chunk.is("IHDR") && chunk.length >= 13) {
            rows->width_ = int(std::min<std::uint32_t>(big_endian(data), picture_most_side + 1));
            rows->height_ = int(std::min<std::uint32_t>(big_endian(data + 4), picture_most_side + 1));
            const int depth = data[8], colour = data[9], interlaced = data[12];
            plain = depth == 8 && (colour == colour_rgb || colour == colour_rgba) && data[10] == 0 && data[11] == 0 &&
                    interlaced == 0;
            rows->channels_ = colour == colour_rgba ? 4 : 3;
        }
        // A transparent colour would make SDL_image key the picture: decoded whole there.
        keyed = keyed || chunk.is("tRNS");
        has_data = has_data || chunk.is("IDAT");
        return !keyed;
    });
    if (keyed || walk == png_walk_end::overrun || !plain || !has_data) return nullptr;
    if (rows->width_ <= 0 || rows->height_ <= 0 || rows->width_ > picture_most_side ||
        rows->height_ > picture_most_side)
        return nullptr;
    auto reader = std::make_unique<stream>();
    reader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader.get(), stream::on_error, stream::on_warning);
    if (!reader->png || !(reader->info = png_create_info_struct(reader->png))) return nullptr;
    png_set_user_limits(reader->png, picture_most_side, picture_most_side);
    png_set_chunk_malloc_max(reader->png, 8 << 20);
    png_set_progressive_read_fn(reader->png, reader.get(), stream::on_header, stream::on_row, nullptr);
    reader->width = rows->width_;
    reader->height = rows->height_;
    reader->channels = rows->channels_;
    rows->file_ = &png;
    rows->reader_ = std::move(reader);
    return rows;
}

// Feeds libpng until the rows asked for have come; false with libpng's reason
// when the data is damaged, or when it ends before the last row.
bool png_rows::decode(int rows, std::uint32_t* pixels, int pitch, std::string& error)
{
    stream& s = *reader_;
    if (failed_) {
        error = "its image data is damaged";
        return false;
    }
    s.pixels = pixels;
    s.pitch = std::size_t(pitch);
    const int wanted = std::min(height_, row_ + std::max(rows, 0));
    const std::vector<unsigned char>& file = *file_;
    if (setjmp(png_jmpbuf(s.png))) {
        error = "its image data is damaged (" + s.error + ")";
        failed_ = true;
        return false;
    }
    while (s.rows_done < wanted && fed_ < file.size()) {
        const std::size_t size = std::min(piece, file.size() - fed_);
        png_process_data(s.png, s.info, const_cast<png_bytep>(file.data() + fed_), size);
        fed_ += size;
    }
    if (s.rows_done < wanted) {
        error = "its image data ends early";
        failed_ = true;
        return false;
    }
    // A piece may bring rows past the slice: they are in place already, and
    // counted as decoded when a later slice asks for them.
    row_ = wanted;
    return true;
}

}  // namespace kit::detail
