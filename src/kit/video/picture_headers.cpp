#include "kit/video/picture_headers.h"

#include <cstring>

namespace kit::detail {

namespace {

using bytes_view = std::vector<unsigned char>;

std::uint32_t big16(const unsigned char* at) { return std::uint32_t(at[0]) << 8 | at[1]; }
std::uint32_t big32(const unsigned char* at) { return big16(at) << 16 | big16(at + 2); }
std::uint32_t little16(const unsigned char* at) { return std::uint32_t(at[1]) << 8 | at[0]; }
std::int64_t little32_signed(const unsigned char* at) { return std::int32_t(little16(at + 2) << 16 | little16(at)); }

bool starts_with(const bytes_view& bytes, const char* magic, std::size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// The header chunk comes first, right after the eight-byte signature.
bool png_size(const bytes_view& bytes, std::int64_t& width, std::int64_t& height)
{
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    width = big32(bytes.data() + 16);
    height = big32(bytes.data() + 20);
    return true;
}

// The first start-of-frame marker holds the size; markers before it are skipped by their lengths.
bool jpeg_size(const bytes_view& bytes, std::int64_t& width, std::int64_t& height)
{
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xff) return false;
        const unsigned marker = bytes[at + 1];
        if (marker == 0xff) {  // fill bytes before a marker
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // markers without a length
            at += 2;
            continue;
        }
        const std::size_t length = big16(bytes.data() + at + 2);
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 7 || at + 9 > bytes.size()) return false;
            height = big16(bytes.data() + at + 5);
            width = big16(bytes.data() + at + 7);
            return true;
        }
        if (marker == 0xda || marker == 0xd9 || length < 2) return false;  // image data before any frame
        at += 2 + length;
    }
    return false;
}

// The info header's width, and its height (negative for rows top down).
bool bmp_size(const bytes_view& bytes, std::int64_t& width, std::int64_t& height)
{
    if (bytes.size() < 26) return false;
    width = little32_signed(bytes.data() + 18);
    height = little32_signed(bytes.data() + 22);
    if (height < 0) height = -height;
    return true;
}

}  // namespace

bool declared_picture_size(const std::vector<unsigned char>& bytes, std::int64_t& width, std::int64_t& height,
                           std::string& reason)
{
    bool known = false;
    width = height = 0;
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n", 8)) known = png_size(bytes, width, height);
    else if (starts_with(bytes, "\xff\xd8", 2)) known = jpeg_size(bytes, width, height);
    else if (starts_with(bytes, "BM", 2)) known = bmp_size(bytes, width, height);
    else {
        reason = "not a picture the game reads (PNG, JPEG or BMP)";
        return false;
    }
    if (!known || width <= 0 || height <= 0) {
        reason = "its header declares no size";
        return false;
    }
    if (width > picture_most_side || height > picture_most_side || width * height > picture_most_pixels) {
        reason = "it declares " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels, more than the game takes (" + std::to_string(picture_most_side) + " a side, " +
                 std::to_string(picture_most_pixels) + " in all)";
        return false;
    }
    return true;
}

}  // namespace kit::detail
