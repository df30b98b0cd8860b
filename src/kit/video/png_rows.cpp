#include "kit/video/png_rows.h"

#include <zlib.h>

#include <cstdlib>

#include "kit/video/png_chunks.h"

namespace kit::detail {

namespace {

using byte = unsigned char;

constexpr int colour_rgb = 2, colour_rgba = 6;

// The neighbour nearest to left + up - up_left, ties going left, then up.
// The three distances are worked out without the guess itself, and the choice
// compiles to selects: a fifth to half of a picture's rows use this filter.
int paeth(int left, int up, int up_left)
{
    const int to_left = std::abs(up - up_left), to_up = std::abs(left - up_left),
              to_up_left = std::abs(left + up - 2 * up_left);
    const int up_or_corner = to_up <= to_up_left ? up : up_left;
    return to_left <= to_up && to_left <= to_up_left ? left : up_or_corner;
}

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
    z_stream z{};
    bool open = false;
    ~stream()
    {
        if (open) inflateEnd(&z);
    }
};

png_rows::~png_rows() = default;

std::unique_ptr<png_rows> png_rows::open(const std::vector<unsigned char>& png)
{
    std::unique_ptr<png_rows> rows(new png_rows);
    bool plain = false, keyed = false;
    const png_walk_end walk = walk_png_chunks(png, [&](const png_chunk& chunk) {
        const unsigned char* data = chunk.data;
        if (chunk.is("IHDR") && chunk.length >= 13) {
            rows->width_ = int(big_endian(data) & 0x7fffffff);
            rows->height_ = int(big_endian(data + 4) & 0x7fffffff);
            const int depth = data[8], colour = data[9], interlaced = data[12];
            plain = depth == 8 && (colour == colour_rgb || colour == colour_rgba) && data[10] == 0 && data[11] == 0 &&
                    interlaced == 0;
            rows->channels_ = colour == colour_rgba ? 4 : 3;
        }
        // A transparent colour would make SDL_image key the picture: decoded whole there.
        if (chunk.is("tRNS")) {
            keyed = true;
            return false;
        }
        if (chunk.is("IDAT")) {
            rows->data_starts_.push_back(data);
            rows->data_sizes_.push_back(chunk.length);
        }
        return true;
    });
    if (keyed || walk == png_walk_end::overrun) return nullptr;
    if (!plain || rows->width_ <= 0 || rows->height_ <= 0 || rows->data_starts_.empty()) return nullptr;
    rows->zlib_ = std::make_unique<stream>();
    if (inflateInit(&rows->zlib_->z) != Z_OK) return nullptr;
    rows->zlib_->open = true;
    const std::size_t line = 1 + std::size_t(rows->width_) * std::size_t(rows->channels_);
    rows->line_.assign(line, 0);
    rows->previous_.assign(line, 0);
    return rows;
}

bool png_rows::inflate_row(std::string& error)
{
    z_stream& z = zlib_->z;
    z.next_out = line_.data();
    z.avail_out = uInt(line_.size());
    while (z.avail_out > 0) {
        if (z.avail_in == 0) {
            if (next_data_ == data_starts_.size()) {
                error = "its image data ends early";
                return false;
            }
            z.next_in = const_cast<Bytef*>(data_starts_[next_data_]);
            z.avail_in = uInt(data_sizes_[next_data_]);
            ++next_data_;
            continue;
        }
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END && z.avail_out > 0) {
            error = "its image data ends early";
            return false;
        }
        const bool stuck = status == Z_BUF_ERROR && z.avail_in > 0;
        if (stuck || (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)) {
            error = std::string("its image data is damaged (") + (z.msg ? z.msg : "zlib") + ")";
            return false;
        }
    }
    return true;
}

// The five PNG filters, undone against the row above (zeros above the first).
void png_rows::unfilter_row()
{
    unsigned char* row = line_.data() + 1;
    const unsigned char* up = previous_.data() + 1;
    const std::size_t size = line_.size() - 1, step = std::size_t(channels_);
    // The first pixel has nothing to its left: its filters read zeros there.
    switch (line_[0]) {
    case 1:
        for (std::size_t i = step; i < size; ++i) row[i] = byte(row[i] + row[i - step]);
        break;
    case 2:
        for (std::size_t i = 0; i < size; ++i) row[i] = byte(row[i] + up[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < step && i < size; ++i) row[i] = byte(row[i] + up[i] / 2);
        for (std::size_t i = step; i < size; ++i) row[i] = byte(row[i] + (row[i - step] + up[i]) / 2);
        break;
    case 4:
        for (std::size_t i = 0; i < step && i < size; ++i) row[i] = byte(row[i] + up[i]);
        for (std::size_t i = step; i < size; ++i) row[i] = byte(row[i] + paeth(row[i - step], up[i], up[i - step]));
        break;
    default: break;
    }
}

bool png_rows::decode(int rows, std::uint32_t* pixels, int pitch, std::string& error)
{
    if (failed_) {
        error = "its image data is damaged";
        return false;
    }
    for (int n = 0; n < rows && row_ < height_; ++n, ++row_) {
        if (!inflate_row(error) || line_[0] > 4) {
            if (error.empty()) error = "a row has an unknown filter";
            failed_ = true;
            return false;
        }
        unfilter_row();
        auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                     std::size_t(row_) * std::size_t(pitch));
        if (channels_ == 4) row_to_pixels<4>(line_.data() + 1, out, width_);
        else row_to_pixels<3>(line_.data() + 1, out, width_);
        line_.swap(previous_);
    }
    return true;
}

}  // namespace kit::detail
