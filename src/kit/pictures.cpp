// Pictures: PNG and JPEG files, whole or cut into cells row by row. A sheet
// keeps its pixels and makes each drawable form (with or without
// transparency, mirrored or not) once, the first time it is drawn that way.
#include "kit/pictures.h"

#include <SDL_image.h>

#include <memory>

namespace {

using kit::detail::picture_view;

// Owns its surface and textures. Sheets are held through unique_ptr, so a growing list moves
// pointers and never destroys a live sheet's textures.
struct sheet {
    SDL_Surface* pixels = nullptr;  // ARGB8888
    bool has_alpha = false;
    SDL_Texture* forms[2][2] = {};  // [transparent][mirrored]

    ~sheet()
    {
        for (auto& by_mirror : forms)
            for (SDL_Texture* texture : by_mirror)
                if (texture) SDL_DestroyTexture(texture);
        if (pixels) SDL_FreeSurface(pixels);
    }
};

// A cell of a sheet, measured in the unmirrored pixels; many pictures can share one sheet.
struct picture {
    int sheet_index = 0;
    SDL_Rect cell{};
};

std::vector<std::unique_ptr<sheet>> sheets;
std::vector<picture> pictures;

bool has_alpha_channel(SDL_Surface* loaded)
{
    // A colour key counts as alpha because the conversion to ARGB8888 turns keyed pixels
    // transparent. This must be asked before converting, since the converted surface always has an
    // alpha channel.
    return SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || SDL_HasColorKey(loaded);
}

// The sheet of a file, or nullptr after logging why it could not be read.
std::unique_ptr<sheet> load_sheet(const char* file)
{
    std::string path = kit::detail::local_path(file);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        kit::log("cannot load picture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    auto result = std::make_unique<sheet>();
    result->has_alpha = has_alpha_channel(loaded);
    result->pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!result->pixels) {
        kit::log("cannot convert picture " + path + ": " + SDL_GetError());
        return nullptr;
    }
    return result;
}

int add_picture(int sheet_index, SDL_Rect cell)
{
    pictures.push_back(picture{sheet_index, cell});
    // Handles are the base plus the index, and pictures are only appended, so a handle stays good
    // until release_pictures.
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
    // 0xff000000 becomes 0 and vanishes, while 0xff000001, nearly black, stays opaque.
    return (argb & 0xffffffu) == 0 ? 0u : (argb | 0xff000000u);
}

SDL_Texture* make_form(const sheet& source, bool transparent, bool mirrored)
{
    SDL_Surface* pixels = source.pixels;
    SDL_Surface* form = SDL_CreateRGBSurfaceWithFormat(0, pixels->w, pixels->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!form) return nullptr;
    for (int y = 0; y < pixels->h; ++y) {
        // The pitch is in bytes and may be larger than 4 * width, so rows are stepped in bytes
        // before the cast.
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(form->pixels) + y * form->pitch);
        for (int x = 0; x < pixels->w; ++x) {
            int from = mirrored ? pixels->w - 1 - x : x;
            out[x] = shaped_pixel(in[from], transparent, source.has_alpha);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(kit::detail::screen_renderer(), form);
    // The texture holds its own copy of the pixels, so the surface can go whether or not the
    // texture was made.
    SDL_FreeSurface(form);
    return texture;
}

const picture* picture_of(int handle)
{
    long index = long(handle) - kit::detail::picture_handle_base;
    // Refuses the -1 of a failed load as well as handles beyond the list.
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
    // A reference to the sheet's slot, so the texture made below is kept for later draws. If
    // making it fails the slot stays null and the next draw tries again.
    SDL_Texture*& form = owner.forms[transparent][mirrored];
    if (!form) form = make_form(owner, transparent, mirrored);
    if (!form) return false;
    view.texture = form;
    view.cell = found->cell;
    // The whole sheet was mirrored, so the cell moved too: in a sheet 100 wide, a cell at x 10
    // with width 20 is found at 70.
    if (mirrored) view.cell.x = owner.pixels->w - found->cell.x - found->cell.w;
    return true;
}

// Must run while the renderer still exists, because destroying an SDL renderer frees its textures
// too. Numbering starts again afterwards, so old handles must not be kept.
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
    SDL_Rect whole{0, 0, loaded->pixels->w, loaded->pixels->h};
    return add_picture(add_sheet(std::move(loaded)), whole);
}

int LoadDivGraph(const char* file, int count, int across, int down, int cell_width, int cell_height,
                 int* handles, int)
{
    if (!handles || count <= 0) return -1;
    // Set before any later return, so a failed load leaves no handle undefined.
    for (int i = 0; i < count; ++i) handles[i] = -1;
    std::string path = kit::detail::local_path(file);
    if (!valid_grid(count, across, down, cell_width, cell_height)) {
        kit::log("cannot cut picture " + path + ": the cell grid is empty");
        return -1;
    }
    std::unique_ptr<sheet> loaded = load_sheet(file);
    if (!loaded) return -1;
    const int width = loaded->pixels->w, height = loaded->pixels->h;
    const int sheet_index = add_sheet(std::move(loaded));
    bool all_cut = true;
    for (int i = 0; i < count && i < across * down; ++i) {
        // Cells run left to right, then down: with 4 across and cells of 32 by 32, cell 6 is
        // column 2, row 1, at x 64, y 32.
        SDL_Rect cell{i % across * cell_width, i / across * cell_height, cell_width, cell_height};
        if (cell.x + cell.w > width || cell.y + cell.h > height) {
            all_cut = false;
            // Goes on instead of stopping, since a cell past the right edge can be followed by one
            // that fits in the next row. The skipped handle stays -1.
            continue;
        }
        handles[i] = add_picture(sheet_index, cell);
    }
    // Handles beyond the grid were never reached by the loop and also stay -1.
    if (count > across * down) all_cut = false;
    if (!all_cut)
        kit::log("picture " + path + " is smaller than its " + std::to_string(count) +
                 " cells; the cells outside it are left out");
    // A result of -1 can still come with usable handles, for the cells that did fit.
    return all_cut ? 0 : -1;
}
