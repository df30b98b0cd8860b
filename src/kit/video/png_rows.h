// A PNG file decoded a few rows at a time, by libpng's progressive reader,
// so that a large picture can be decoded over several frames instead of
// stopping one. It takes the form the game's pictures have (8 bits a channel,
// RGBA or RGB, not interlaced) and gives the same pixels as SDL_image; any
// other file is decoded whole there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit::detail {

class png_rows {
public:
    // Nullptr for a file this decoder does not take. The file's bytes must
    // stay in place while it decodes them; their chunks were checked already.
    static std::unique_ptr<png_rows> open(const std::vector<unsigned char>& png);
    ~png_rows();

    int width() const { return width_; }
    int height() const { return height_; }
    bool has_alpha() const { return channels_ == 4; }
    bool done() const { return row_ == height_; }
    int rows_left() const { return height_ - row_; }

    // Decodes up to `rows` more rows as ARGB8888 into `pixels` (the whole
    // picture, `pitch` bytes a row); false, with the reason, when the data is
    // damaged, after which nothing more is decoded.
    bool decode(int rows, std::uint32_t* pixels, int pitch, std::string& error);

private:
    png_rows() = default;

    struct stream;
    std::unique_ptr<stream> reader_;  // libpng's progressive reader
    const std::vector<unsigned char>* file_ = nullptr;
    std::size_t fed_ = 0;  // the file's bytes given to the reader so far
    int width_ = 0, height_ = 0, channels_ = 0, row_ = 0;
    bool failed_ = false;
};

}  // namespace kit::detail
