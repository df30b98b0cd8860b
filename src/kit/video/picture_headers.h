// A picture's size as its file's header declares it, read before anything is
// decoded, so that a file declaring a size no game picture could have is
// refused before its pixels are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace kit::detail {

// The largest picture the kit takes: each side, and the pixels in all (64 MB
// as ARGB). The game's largest sheets are 1280 x 960 (see docs/limits.md).
inline constexpr std::int64_t picture_most_side = 8192;
inline constexpr std::int64_t picture_most_pixels = 4096 * 4096;

// The width and height the header declares (PNG, JPEG or BMP); false
// with the reason when it has none or declares more than the kit takes.
bool declared_picture_size(const std::vector<unsigned char>& bytes, std::int64_t& width, std::int64_t& height,
                           std::string& reason);

// A picture file read and decoded whole at once, as ARGB8888 (the window's
// icon); nullptr with the reason when it is refused.
SDL_Surface* read_picture_whole(const std::string& path, std::string& reason);

}  // namespace kit::detail
