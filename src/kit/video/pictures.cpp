// Pictures: PNG and JPEG files, whole or cut into cells row by row. A sheet
// makes each drawable form (with or without transparency, mirrored or not)
// once, the first time it is drawn that way. A PNG file is checked whole when
// loaded but decoded only when first drawn, and its pixels are let go once a
// form holds them, so start-up stays short and no picture is held twice.
// The pictures the game says it will draw soon are decoded ahead, a slice
// after each frame, and made drawable ahead, so that no frame stops to decode
// a screenful or to make its form. A file still
// on its way (a page downloading it) gets its handles at once and is read
// when it arrives; until then it draws nothing and holds the frame back.
#include "kit/video/pictures.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include "kit/core/media_waiting.h"
#include "kit/video/png_rows.h"

namespace {

using kit::detail::picture_view;

struct sheet {
    std::string path;
    std::vector<unsigned char> png;                   // the file, kept to decode (again) when a form is made
    SDL_Surface* pixels = nullptr;                    // ARGB8888, while held
    std::unique_ptr<kit::detail::png_rows> decoding;  // while `pixels` are decoded ahead, row by row
    int width = 0, height = 0;
    bool has_alpha = false;
    bool broken = false;            // the PNG would not decode: never drawn
    bool pending = false;           // its file has not arrived yet
    bool wanted = false;            // on the game's list of pictures drawn soon
    SDL_Texture* forms[2][2] = {};  // [transparent][mirrored]; an opaque picture's two upright forms are one
    std::uint64_t last_drawn = 0;   // the frame it was last drawn in
    // The form made ahead is the upright transparent one, a band of rows a frame.
    bool forming = false;       // its rows are still being made
    int rows_formed = 0;        // while forming
    bool formed_opaque = true;  // every pixel formed ahead so far is opaque
    bool ahead_unused = false;  // made ahead and not drawn yet

    void release_forms()
    {
        if (forms[0][0] == forms[1][0]) forms[0][0] = nullptr;
        for (auto& by_mirror : forms)
            for (SDL_Texture*& texture : by_mirror) {
                if (texture) SDL_DestroyTexture(texture);
                texture = nullptr;
            }
        forming = ahead_unused = false;
    }
    void release_ahead_form()
    {
        if (forms[0][0] == forms[1][0]) forms[0][0] = nullptr;
        SDL_DestroyTexture(forms[1][0]);
        forms[1][0] = nullptr;
        forming = ahead_unused = false;
    }
    bool has_form() const { return forms[0][0] || forms[0][1] || forms[1][0] || forms[1][1]; }
    bool decoded() const { return pixels && !decoding; }
    // What was decoded ahead and not yet made into a form; a form half made ahead goes with it.
    void drop_pixels()
    {
        if (forming) release_ahead_form();
        decoding.reset();
        if (pixels && !png.empty()) SDL_FreeSurface(pixels);
        if (!png.empty()) pixels = nullptr;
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
    bool left_out = false;  // a cell outside the file that arrived
};

// A sheet whose file was still on its way when loaded, with its pictures.
struct awaited_sheet {
    int sheet_index = 0;
    int first_picture = 0;  // its pictures follow one another
    int picture_count = 0;
    int cells_asked = 0;    // LoadDivGraph's count; 0 for LoadGraph's whole picture
};

std::vector<std::unique_ptr<sheet>> sheets;
std::vector<picture> pictures;
std::uint64_t frames_shown = 0;
std::vector<int> wanted_sheets;  // to decode ahead, the soonest first
std::vector<sheet*> formed_this_frame;
kit::picture_decoding decoding_this_frame;
std::vector<awaited_sheet> awaited;
std::vector<int> drawn_while_pending;  // sheets, since the last shown frame

// About 3 ms of decoding on a desktop core: a screen in two frames, a stage's background in eight.
constexpr std::int64_t pixels_ahead_per_frame = 640 * 240;

// Screens, pages and backgrounds, not sprites: let go half a second after they
// were last seen unless the game still lists them, which keeps a whole game's
// pictures from piling up (what comes next is decoded ahead anyway).
constexpr std::uint64_t forget_after_frames = 30;
constexpr std::uint64_t forget_check_frames = 15;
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

bool refuse(const std::string& path, const std::string& error)
{
    kit::log("cannot load picture " + path + ": " + error);
    return false;
}

// Reads the file at the sheet's path into it; false after logging why it could not.
bool read_sheet(sheet& into)
{
    std::vector<unsigned char> bytes;
    if (!read_file(into.path, bytes)) return refuse(into.path, SDL_GetError());
    std::string error;
    if (is_png(bytes)) {
        if (!check_png(bytes, into.width, into.height, error)) return refuse(into.path, error);
        into.png = std::move(bytes);
        return true;
    }
    into.pixels = decode(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), into.has_alpha, error);
    if (!into.pixels) return refuse(into.path, error);
    into.width = into.pixels->w;
    into.height = into.pixels->h;
    return true;
}

// The sheet of a file, or nullptr after logging why it could not be read.
std::unique_ptr<sheet> load_sheet(const std::string& path)
{
    auto result = std::make_unique<sheet>();
    result->path = path;
    if (!read_sheet(*result)) return nullptr;
    return result;
}

void mark_broken(sheet& source, const std::string& error)
{
    source.broken = true;
    source.drop_pixels();
    kit::log("cannot load picture " + source.path + ": " + error);
}

// Begins decoding the sheet's PNG file: row by row into its pixels where the
// file allows, else whole at once. False when it is broken.
bool start_decoding(sheet& source)
{
    source.decoding = kit::detail::png_rows::open(source.png);
    if (source.decoding) {
        source.has_alpha = source.decoding->has_alpha();
        source.pixels = SDL_CreateRGBSurfaceWithFormat(0, source.width, source.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!source.pixels) mark_broken(source, std::string("no memory for its pixels: ") + SDL_GetError());
        return !source.broken;
    }
    std::string error;
    source.pixels = decode(SDL_RWFromConstMem(source.png.data(), int(source.png.size())), source.has_alpha, error);
    if (!source.pixels) mark_broken(source, error);
    else if (source.pixels->w != source.width || source.pixels->h != source.height)
        mark_broken(source, "its size differs from its header");
    return !source.broken;
}

// Decodes up to `rows` more rows of a sheet begun row by row.
void decode_rows(sheet& source, int rows)
{
    std::string error;
    auto* into = static_cast<std::uint32_t*>(source.pixels->pixels);
    if (!source.decoding->decode(rows, into, source.pixels->pitch, error)) mark_broken(source, error);
    else if (source.decoding->done()) source.decoding.reset();
}

// The sheet's pixels, decoding its PNG file (or the rest of it) when they
// were not decoded ahead: this frame pays for it.
SDL_Surface* pixels_of(sheet& source)
{
    if (source.broken || source.decoded()) return source.pixels;
    ++decoding_this_frame.while_drawing;
    const std::int64_t size = std::int64_t(source.width) * source.height;
    decoding_this_frame.largest_while_drawing = std::max(decoding_this_frame.largest_while_drawing, size);
    if (!source.pixels && !start_decoding(source)) return nullptr;
    if (source.decoding) decode_rows(source, source.height);
    return source.pixels;
}

// Spends up to `budget` pixels on the wanted sheets that have neither a form
// nor their pixels yet, in order.
void decode_ahead(std::int64_t budget)
{
    for (int index : wanted_sheets) {
        sheet& source = *sheets[std::size_t(index)];
        if (budget <= 0) break;
        if (source.pending || source.broken || source.has_form() || source.decoded()) continue;
        if (!source.pixels && !start_decoding(source)) continue;
        const std::int64_t rows = source.decoding
                                      ? std::clamp<std::int64_t>(budget / source.width, 1, source.decoding->rows_left())
                                      : source.height;
        if (source.decoding) decode_rows(source, int(rows));
        budget -= rows * source.width;
        decoding_this_frame.ahead += rows * source.width;
    }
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

// Rows [first, first + count) of a form of the sheet's pixels, written from `into`
// on; true when every pixel written is opaque.
bool shape_rows(const sheet& source, int first, int count, bool transparent, bool mirrored, void* into, int pitch)
{
    const SDL_Surface* pixels = source.pixels;
    Uint32 all_alpha = 0xff000000u;
    for (int y = first; y < first + count; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into) + (y - first) * pitch);
        for (int x = 0; x < pixels->w; ++x) {
            out[x] = shaped_pixel(in[mirrored ? pixels->w - 1 - x : x], transparent, source.has_alpha);
            all_alpha &= out[x];
        }
    }
    return all_alpha == 0xff000000u;
}

SDL_Texture* new_form(const sheet& source)
{
    SDL_Texture* texture = SDL_CreateTexture(kit::detail::screen_renderer(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, source.width, source.height);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The form is written straight into its texture: no third copy of a large picture, even for a moment.
SDL_Texture* make_form(sheet& source, bool transparent, bool mirrored)
{
    if (!pixels_of(source)) return nullptr;
    SDL_Texture* texture = new_form(source);
    void* into = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &into, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    shape_rows(source, 0, source.height, transparent, mirrored, into, pitch);
    SDL_UnlockTexture(texture);
    decoding_this_frame.formed_while_drawing += std::int64_t(source.width) * source.height;
    // The form holds the picture now: the pixels serve the frame's other forms
    // of it, then they go, and a form wanted later decodes the file again.
    if (!source.png.empty()) formed_this_frame.push_back(&source);
    return texture;
}

// Makes up to `rows` more rows of the sheet's ahead form. Once whole it holds
// the picture and the pixels go, as after any form; an opaque picture's form
// serves it drawn opaque too: the pixels are the same.
void form_rows(sheet& source, int rows)
{
    void* into = nullptr;
    int pitch = 0;
    const SDL_Rect band{0, source.rows_formed, source.width, rows};
    if (SDL_LockTexture(source.forms[1][0], &band, &into, &pitch) != 0) {
        source.release_ahead_form();
        return;
    }
    const bool opaque = shape_rows(source, source.rows_formed, rows, true, false, into, pitch);
    SDL_UnlockTexture(source.forms[1][0]);
    source.formed_opaque = source.formed_opaque && opaque;
    source.rows_formed += rows;
    if (source.rows_formed < source.height) return;
    source.forming = false;
    if (source.formed_opaque) source.forms[0][0] = source.forms[1][0];
    source.drop_pixels();
}

// Spends up to `budget` pixels making the forms of the wanted sheets decoded
// ahead, in order. Between frames one new form at most: making one touches all
// of its memory at once, which some systems make slow.
void form_ahead(std::int64_t budget, bool between_frames)
{
    bool made_one = false;
    for (int index : wanted_sheets) {
        sheet& source = *sheets[std::size_t(index)];
        if (budget <= 0) break;
        if (source.png.empty() || !source.decoded() || (source.has_form() && !source.forming)) continue;
        if (!source.forming) {
            if ((made_one && between_frames) || !(source.forms[1][0] = new_form(source))) continue;
            made_one = true;
            source.forming = source.ahead_unused = source.formed_opaque = true;
            source.rows_formed = 0;
        }
        const int rows = int(std::clamp<std::int64_t>(budget / source.width, 1, source.height - source.rows_formed));
        form_rows(source, rows);
        budget -= std::int64_t(rows) * source.width;
        decoding_this_frame.formed_ahead += std::int64_t(rows) * source.width;
    }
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

SDL_Rect grid_cell(int index, int across, int cell_width, int cell_height)
{
    return SDL_Rect{index % across * cell_width, index / across * cell_height, cell_width, cell_height};
}

bool inside(const SDL_Rect& cell, int width, int height)
{
    return cell.x + cell.w <= width && cell.y + cell.h <= height;
}

void log_cells_left_out(const std::string& path, int count)
{
    kit::log("picture " + path + " is smaller than its " + std::to_string(count) +
             " cells; the cells outside it are left out");
}

// A sheet for a file still on its way, with a picture for each cell; the
// first one's handle (the others follow).
int await_sheet(const std::string& path, const std::vector<SDL_Rect>& cells, int cells_asked)
{
    auto waiting = std::make_unique<sheet>();
    waiting->path = path;
    waiting->pending = true;
    const int sheet_index = add_sheet(std::move(waiting));
    const int first = int(pictures.size());
    for (const SDL_Rect& cell : cells) add_picture(sheet_index, cell);
    awaited.push_back(awaited_sheet{sheet_index, first, int(cells.size()), cells_asked});
    return kit::detail::picture_handle_base + first;
}

// The frame waits for this sheet's file before it is shown.
void note_drawn_while_pending(int sheet_index)
{
    if (std::find(drawn_while_pending.begin(), drawn_while_pending.end(), sheet_index) == drawn_while_pending.end())
        drawn_while_pending.push_back(sheet_index);
}

// The arrived file read into its sheet, and its pictures cut as LoadGraph or
// LoadDivGraph would have cut them.
void take_arrived(const awaited_sheet& arrived)
{
    sheet& source = *sheets[std::size_t(arrived.sheet_index)];
    source.pending = false;
    if (!read_sheet(source)) {
        source.broken = true;
        return;
    }
    const auto first = pictures.begin() + arrived.first_picture;
    if (arrived.cells_asked == 0) {
        first->cell = SDL_Rect{0, 0, source.width, source.height};
        return;
    }
    bool all_cut = arrived.cells_asked <= arrived.picture_count;
    for (auto cut = first; cut != first + arrived.picture_count; ++cut) {
        cut->left_out = !inside(cut->cell, source.width, source.height);
        all_cut = all_cut && !cut->left_out;
    }
    if (!all_cut) log_cells_left_out(source.path, arrived.cells_asked);
}

}  // namespace

namespace kit::detail {

bool find_picture(int handle, bool transparent, bool mirrored, picture_view& view)
{
    const picture* found = picture_of(handle);
    if (!found || found->left_out || !screen_renderer()) return false;
    sheet& owner = *sheets[std::size_t(found->sheet_index)];
    if (owner.pending) {
        note_drawn_while_pending(found->sheet_index);
        return false;
    }
    owner.last_drawn = frames_shown;
    if (owner.forming) form_rows(owner, owner.height - owner.rows_formed);
    SDL_Texture*& form = owner.forms[transparent][mirrored];
    if (form && form == owner.forms[1][0]) owner.ahead_unused = false;
    if (!form) form = make_form(owner, transparent, mirrored);
    if (!form) return false;
    view.texture = form;
    view.cell = found->cell;
    if (mirrored) view.cell.x = owner.width - found->cell.x - found->cell.w;
    return true;
}

void decode_pictures_ahead(bool frame_shown)
{
    for (sheet* formed : formed_this_frame) formed->drop_pixels();
    formed_this_frame.clear();
    decoding_this_frame = {};
    if (!frame_shown) return;
    decode_ahead(pixels_ahead_per_frame);
    form_ahead(pixels_ahead_per_frame, true);
}

void forget_unused_pictures()
{
    ++frames_shown;
    if (frames_shown % forget_check_frames != 0) return;
    for (auto& owner : sheets) {
        if (!owner || owner->png.empty() || owner->wanted) continue;
        if (std::int64_t(owner->width) * owner->height < large_picture_pixels) continue;
        if (frames_shown - owner->last_drawn > forget_after_frames) owner->release_forms();
    }
}

void release_pictures()
{
    awaited.clear();
    drawn_while_pending.clear();
    wanted_sheets.clear();
    formed_this_frame.clear();
    pictures.clear();
    sheets.clear();
}

bool pictures_pending() { return !awaited.empty(); }

void load_arrived_pictures(const std::function<bool()>& time_left)
{
    // Handled in the order they were loaded, as they would have been at start-up.
    bool first = true;
    std::erase_if(awaited, [&](const awaited_sheet& waiting) {
        if ((!first && !time_left()) || media_pending(sheets[std::size_t(waiting.sheet_index)]->path)) return false;
        first = false;
        take_arrived(waiting);
        return true;
    });
}

bool frame_waits_for_pictures()
{
    return std::any_of(drawn_while_pending.begin(), drawn_while_pending.end(),
                       [](int index) { return sheets[std::size_t(index)]->pending; });
}

void forget_pictures_waited_for() { drawn_while_pending.clear(); }

}  // namespace kit::detail

namespace kit {

void prepare_pictures(const std::vector<int>& handles, bool now)
{
    std::vector<int> wanted;
    for (int handle : handles) {
        const picture* found = picture_of(handle);
        if (found && std::find(wanted.begin(), wanted.end(), found->sheet_index) == wanted.end())
            wanted.push_back(found->sheet_index);
    }
    for (int index : wanted_sheets) {
        sheet& leaving = *sheets[std::size_t(index)];
        leaving.wanted = false;
        if (std::find(wanted.begin(), wanted.end(), index) != wanted.end()) continue;
        leaving.drop_pixels();
        if (leaving.ahead_unused) leaving.release_ahead_form();  // made for nothing: never drawn
    }
    for (int index : wanted) sheets[std::size_t(index)]->wanted = true;
    wanted_sheets = std::move(wanted);
    if (!now) return;
    decode_ahead(std::numeric_limits<std::int64_t>::max());
    form_ahead(std::numeric_limits<std::int64_t>::max(), false);
}

picture_decoding picture_decoding_this_frame() { return decoding_this_frame; }

}  // namespace kit

int LoadGraph(const char* file, int)
{
    const std::string path = kit::detail::local_path(file);
    if (kit::detail::media_pending(path)) return await_sheet(path, {SDL_Rect{}}, 0);  // sized when it arrives
    std::unique_ptr<sheet> loaded = load_sheet(path);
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
    const int cells = std::min(count, across * down);
    if (kit::detail::media_pending(path)) {
        // Every cell gets its handle now; those outside the file that comes are left out then.
        std::vector<SDL_Rect> grid;
        for (int i = 0; i < cells; ++i) grid.push_back(grid_cell(i, across, cell_width, cell_height));
        const int first = await_sheet(path, grid, count);
        for (int i = 0; i < cells; ++i) handles[i] = first + i;
        return count > cells ? -1 : 0;
    }
    std::unique_ptr<sheet> loaded = load_sheet(path);
    if (!loaded) return -1;
    const int width = loaded->width, height = loaded->height;
    const int sheet_index = add_sheet(std::move(loaded));
    bool all_cut = count <= cells;
    for (int i = 0; i < cells; ++i) {
        SDL_Rect cell = grid_cell(i, across, cell_width, cell_height);
        if (!inside(cell, width, height)) {
            all_cut = false;
            continue;
        }
        handles[i] = add_picture(sheet_index, cell);
    }
    if (!all_cut) log_cells_left_out(path, count);
    return all_cut ? 0 : -1;
}
