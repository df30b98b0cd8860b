// Pictures: PNG and JPEG files, whole or cut into cells row by row. A sheet
// makes each drawable form (with or without transparency, mirrored or not)
// once, the first time it is drawn that way. A PNG file is checked whole when
// loaded but decoded only when first drawn, and its pixels are let go once a
// form holds them, so start-up stays short and no picture is held twice.
#include "kit/video/pictures.h"

#include <SDL_image.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

using kit::detail::picture_view;

struct sheet {
    std::string path;
    std::vector<unsigned char> png;  // the file, kept to decode (again) when a form is made
    SDL_Surface* pixels = nullptr;   // ARGB8888, while held
    int width = 0, height = 0;
    bool has_alpha = false;
    bool broken = false;            // the PNG would not decode: never drawn
    SDL_Texture* forms[2][2] = {};  // [transparent][mirrored]
    std::uint64_t last_drawn = 0;   // the frame it was last drawn in

    void release_forms()
    {
        for (auto& by_mirror : forms)
            for (SDL_Texture*& texture : by_mirror) {
                if (texture) SDL_DestroyTexture(texture);
                texture = nullptr;
            }
    }
    ~sheet()
    {
        release_forms();
        if (pixels) SDL_FreeSurface(pixels);
    }
};

struct picture {
    int sheet_index = 0;
    SDL_Rect cell{};
};

std::vector<std::unique_ptr<sheet>> sheets;
std::vector<picture> pictures;
std::uint64_t frames_shown = 0;

// Screens, pages and backgrounds, not sprites: worth decoding again after two
// seconds unseen, which keeps a whole game's pictures from piling up.
constexpr std::uint64_t forget_after_frames = 120;
constexpr int large_picture_pixels = 256 * 256;

bool has_alpha_channel(SDL_Surface* loaded)
{
    return SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || SDL_HasColorKey(loaded);
}

// The decoded file as ARGB8888, or nullptr with the reason in `error`.
SDL_Surface* decode(SDL_RWops* source, bool& has_alpha, std::string& error)
{
    SDL_Surface* loaded = IMG_Load_RW(source, 1);
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    has_alpha = has_alpha_channel(loaded);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) error = std::string("cannot convert: ") + SDL_GetError();
    return converted;
}

// The PNG checksum, eight bytes a step (slicing by eight): checking every
// picture at load is then a small part of start-up.
std::uint32_t crc32_of(const unsigned char* data, std::size_t size)
{
    static const auto tables = [] {
        std::array<std::array<std::uint32_t, 256>, 8> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::uint32_t n = 0; n < 256; ++n)
            for (std::size_t k = 1; k < 8; ++k) t[k][n] = t[0][t[k - 1][n] & 0xff] ^ (t[k - 1][n] >> 8);
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint32_t low = c ^ (std::uint32_t(data[i]) | std::uint32_t(data[i + 1]) << 8 |
                                       std::uint32_t(data[i + 2]) << 16 | std::uint32_t(data[i + 3]) << 24);
        c = tables[7][low & 0xff] ^ tables[6][(low >> 8) & 0xff] ^ tables[5][(low >> 16) & 0xff] ^
            tables[4][low >> 24] ^ tables[3][data[i + 4]] ^ tables[2][data[i + 5]] ^ tables[1][data[i + 6]] ^
            tables[0][data[i + 7]];
    }
    for (; i < size; ++i) c = tables[0][(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t big_endian(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

constexpr unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool is_png(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.data(), png_signature, 8) == 0;
}

// Walks the chunks of a PNG file: every chunk whole with its checksum right,
// the header first with a size, the end chunk last. Truncated or damaged files
// are refused here as surely as by decoding them, at a fraction of the cost.
bool check_png(const std::vector<unsigned char>& bytes, int& width, int& height, std::string& error)
{
    std::size_t at = 8;
    bool first = true;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = big_endian(&bytes[at]);
        if (length > bytes.size() - at - 12) break;
        const unsigned char* type = &bytes[at + 4];
        if (crc32_of(type, length + 4) != big_endian(type + 4 + length)) {
            error = "a damaged chunk";
            return false;
        }
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) break;
            width = int(big_endian(type + 4) & 0x7fffffff);
            height = int(big_endian(type + 8) & 0x7fffffff);
            if (width == 0 || height == 0) break;
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    error = "not a whole PNG file";
    return false;
}

bool read_file(const std::string& path, std::vector<unsigned char>& bytes)
{
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    Sint64 size = SDL_RWsize(file);
    bool ok = size >= 0;
    if (ok) {
        bytes.resize(std::size_t(size));
        ok = SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    }
    SDL_RWclose(file);
    return ok;
}

// The sheet of a file, or nullptr after logging why it could not be read.
std::unique_ptr<sheet> load_sheet(const char* file)
{
    auto result = std::make_unique<sheet>();
    result->path = kit::detail::local_path(file);
    const std::string& path = result->path;
    std::vector<unsigned char> bytes;
    if (!read_file(path, bytes)) {
        kit::log("cannot load picture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    std::string error;
    if (is_png(bytes)) {
        if (!check_png(bytes, result->width, result->height, error)) {
            kit::log("cannot load picture " + path + ": " + error);
            return nullptr;
        }
        result->png = std::move(bytes);
        return result;
    }
    result->pixels = decode(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), result->has_alpha, error);
    if (!result->pixels) {
        kit::log("cannot load picture " + path + ": " + error);
        return nullptr;
    }
    result->width = result->pixels->w;
    result->height = result->pixels->h;
    return result;
}

// The sheet's pixels, decoding its PNG file when they are not held.
SDL_Surface* pixels_of(sheet& source)
{
    if (source.pixels || source.broken) return source.pixels;
    std::string error;
    source.pixels = decode(SDL_RWFromConstMem(source.png.data(), int(source.png.size())), source.has_alpha, error);
    if (!source.pixels) {
        source.broken = true;
        kit::log("cannot load picture " + source.path + ": " + error);
        return nullptr;
    }
    if (source.pixels->w != source.width || source.pixels->h != source.height) {
        source.broken = true;
        kit::log("cannot load picture " + source.path + ": its size differs from its header");
        SDL_FreeSurface(source.pixels);
        source.pixels = nullptr;
    }
    return source.pixels;
}

int add_picture(int sheet_index, SDL_Rect cell)
{
    pictures.push_back(picture{sheet_index, cell});
    return kit::detail::picture_handle_base + static_cast<int>(pictures.size()) - 1;
}

int add_sheet(std::unique_ptr<sheet> loaded)
{
    sheets.push_back(std::move(loaded));
    return static_cast<int>(sheets.size()) - 1;
}

// Without an alpha channel, pure black is the transparent colour.
Uint32 shaped_pixel(Uint32 argb, bool transparent, bool has_alpha)
{
    if (!transparent) return argb | 0xff000000u;
    if (has_alpha) return argb;
    return (argb & 0xffffffu) == 0 ? 0u : (argb | 0xff000000u);
}

// The form is written straight into its texture: no third copy of a large picture, even for a moment.
SDL_Texture* make_form(sheet& source, bool transparent, bool mirrored)
{
    SDL_Surface* pixels = pixels_of(source);
    if (!pixels) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(kit::detail::screen_renderer(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
    void* into = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &into, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    for (int y = 0; y < pixels->h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into) + y * pitch);
        for (int x = 0; x < pixels->w; ++x) {
            int from = mirrored ? pixels->w - 1 - x : x;
            out[x] = shaped_pixel(in[from], transparent, source.has_alpha);
        }
    }
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The form holds the picture now; another form decodes the file again.
    if (!source.png.empty()) {
        SDL_FreeSurface(source.pixels);
        source.pixels = nullptr;
    }
    return texture;
}

const picture* picture_of(int handle)
{
    long index = long(handle) - kit::detail::picture_handle_base;
    if (handle <= 0 || index < 0 || index >= long(pictures.size())) return nullptr;
    return &pictures[std::size_t(index)];
}

bool valid_grid(int count, int across, int down, int cell_width, int cell_height)
{
    return count > 0 && across > 0 && down > 0 && cell_width > 0 && cell_height > 0;
}

}  // namespace

namespace kit::detail {

bool find_picture(int handle, bool transparent, bool mirrored, picture_view& view)
{
    const picture* found = picture_of(handle);
    if (!found || !screen_renderer()) return false;
    sheet& owner = *sheets[std::size_t(found->sheet_index)];
    owner.last_drawn = frames_shown;
    SDL_Texture*& form = owner.forms[transparent][mirrored];
    if (!form) form = make_form(owner, transparent, mirrored);
    if (!form) return false;
    view.texture = form;
    view.cell = found->cell;
    if (mirrored) view.cell.x = owner.width - found->cell.x - found->cell.w;
    return true;
}

void forget_unused_pictures()
{
    ++frames_shown;
    if (frames_shown % 60 != 0) return;
    for (auto& owner : sheets) {
        if (!owner || owner->png.empty() || std::int64_t(owner->width) * owner->height < large_picture_pixels) continue;
        if (frames_shown - owner->last_drawn > forget_after_frames) owner->release_forms();
    }
}

void release_pictures()
{
    pictures.clear();
    sheets.clear();
}

}  // namespace kit::detail

int LoadGraph(const char* file, int)
{
    std::unique_ptr<sheet> loaded = load_sheet(file);
    if (!loaded) return -1;
    SDL_Rect whole{0, 0, loaded->width, loaded->height};
    return add_picture(add_sheet(std::move(loaded)), whole);
}

int LoadDivGraph(const char* file, int count, int across, int down, int cell_width, int cell_height, int* handles, int)
{
    if (!handles || count <= 0) return -1;
    for (int i = 0; i < count; ++i) handles[i] = -1;
    std::string path = kit::detail::local_path(file);
    if (!valid_grid(count, across, down, cell_width, cell_height)) {
        kit::log("cannot cut picture " + path + ": the cell grid is empty");
        return -1;
    }
    std::unique_ptr<sheet> loaded = load_sheet(file);
    if (!loaded) return -1;
    const int width = loaded->width, height = loaded->height;
    const int sheet_index = add_sheet(std::move(loaded));
    bool all_cut = true;
    for (int i = 0; i < count && i < across * down; ++i) {
        SDL_Rect cell{i % across * cell_width, i / across * cell_height, cell_width, cell_height};
        if (cell.x + cell.w > width || cell.y + cell.h > height) {
            all_cut = false;
            continue;
        }
        handles[i] = add_picture(sheet_index, cell);
    }
    if (count > across * down) all_cut = false;
    if (!all_cut)
        kit::log("picture " + path + " is smaller than its " + std::to_string(count) +
                 " cells; the cells outside it are left out");
    return all_cut ? 0 : -1;
}
