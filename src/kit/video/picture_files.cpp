// Picture files read and checked. A PNG file is checked whole when loaded but
// decoded only when first drawn (or ahead of it), so start-up stays short; a
// JPEG file is decoded at once.
#include <SDL_image.h>
#include <zlib.h>

#include <new>

#include "kit/video/picture_headers.h"
#include "kit/video/picture_sheets.h"
#include "kit/video/png_chunks.h"

namespace {

using kit::detail::png_chunk;
using kit::detail::png_walk_end;

bool has_alpha_channel(SDL_Surface* loaded)
{
    return SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || SDL_HasColorKey(loaded);
}

// Every chunk whole with its checksum right, the header first with a size, the
// end chunk last. Truncated or damaged files are refused here as surely as by
// decoding them, at a fraction of the cost.
bool check_png(const std::vector<unsigned char>& bytes, int& width, int& height, std::string& error)
{
    bool first = true, damaged = false;
    const png_walk_end walk = kit::detail::walk_png_chunks(bytes, [&](const png_chunk& chunk) {
        if (crc32_z(0, chunk.type, chunk.length + 4) != chunk.stored_crc) {
            damaged = true;
            return false;
        }
        if (!first) return true;
        if (!chunk.is("IHDR") || chunk.length < 8) return false;
        width = int(kit::detail::big_endian(chunk.data) & 0x7fffffff);
        height = int(kit::detail::big_endian(chunk.data + 4) & 0x7fffffff);
        first = false;
        return width != 0 && height != 0;
    });
    if (damaged) error = "a damaged chunk";
    else if (walk != png_walk_end::ended) error = "not a whole PNG file";
    return error.empty();
}

bool refuse(const std::string& path, const std::string& error)
{
    kit::log("cannot load picture " + path + ": " + error);
    return false;
}

bool read_checked_sheet(kit::detail::sheet& into)
{
    using namespace kit::detail;
    std::vector<unsigned char> bytes;
    std::string error;
    if (!kit::read_file(into.path, kit::file_kind::picture, bytes, error)) return refuse(into.path, error);
    std::int64_t width = 0, height = 0;
    if (!declared_picture_size(bytes, width, height, error)) return refuse(into.path, error);
    if (has_png_signature(bytes)) {
        if (!check_png(bytes, into.width, into.height, error)) return refuse(into.path, error);
        into.png = std::move(bytes);
        return true;
    }
    into.pixels = decode_whole(bytes, into.has_alpha, error);
    if (!into.pixels) return refuse(into.path, error);
    into.width = into.pixels->w;
    into.height = into.pixels->h;
    return true;
}

}  // namespace

namespace kit::detail {

SDL_Surface* decode_whole(const std::vector<unsigned char>& bytes, bool& has_alpha, std::string& error)
{
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    // A decoder may find another size in the data than its header declared.
    if (std::int64_t(loaded->w) * loaded->h > picture_most_pixels || loaded->w > picture_most_side ||
        loaded->h > picture_most_side) {
        SDL_FreeSurface(loaded);
        error = "its data holds more pixels than the game takes";
        return nullptr;
    }
    has_alpha = has_alpha_channel(loaded);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) error = std::string("cannot convert: ") + SDL_GetError();
    return converted;
}

SDL_Surface* read_picture_whole(const std::string& path, std::string& reason)
{
    std::vector<unsigned char> bytes;
    std::int64_t width = 0, height = 0;
    bool has_alpha = false;
    if (!kit::read_file(path, kit::file_kind::picture, bytes, reason) ||
        !declared_picture_size(bytes, width, height, reason))
        return nullptr;
    return decode_whole(bytes, has_alpha, reason);
}

bool read_sheet(sheet& into)
{
    try {
        return read_checked_sheet(into);
    } catch (const std::bad_alloc&) {
        into.drop_pixels();
        return refuse(into.path, "no memory for it");
    }
}

}  // namespace kit::detail
