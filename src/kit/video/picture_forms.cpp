// The drawable forms of a sheet: with or without transparency, each made
// once, the first time it is drawn that way, straight into its texture. The
// upright transparent form of a picture decoded ahead is made ahead too, a
// band of rows a frame; an opaque picture's transparent form serves it drawn
// opaque as well. Once a form holds the picture its pixels go, so no picture
// is held twice. A picture drawn mirrored is mirrored from its form as it is
// drawn, a cell at a time: a mirrored form of the whole sheet would decode
// the file again (its pixels are gone) and hold the sheet twice.
#include <algorithm>

#include "kit/video/picture_sheets.h"
#include "kit/video/pictures.h"

namespace {

using kit::detail::sheet;

std::vector<sheet*> formed_this_frame;
SDL_Texture* mirror_scratch = nullptr;  // the cell last drawn mirrored
int scratch_width = 0, scratch_height = 0;

// Without an alpha channel, pure black is the transparent colour.
Uint32 shaped_pixel(Uint32 argb, bool transparent, bool has_alpha)
{
    if (!transparent) return argb | 0xff000000u;
    if (has_alpha) return argb;
    return (argb & 0xffffffu) == 0 ? 0u : (argb | 0xff000000u);
}

// Rows [first, first + count) of a form of the sheet's pixels, written from `into`
// on; true when every pixel written is opaque.
bool shape_rows(const sheet& source, int first, int count, bool transparent, void* into, int pitch)
{
    const SDL_Surface* pixels = source.pixels;
    Uint32 all_alpha = 0xff000000u;
    for (int y = first; y < first + count; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into) + (y - first) * pitch);
        for (int x = 0; x < pixels->w; ++x) {
            out[x] = shaped_pixel(in[x], transparent, source.has_alpha);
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
SDL_Texture* make_form(sheet& source, bool transparent)
{
    if (!kit::detail::pixels_of(source)) return nullptr;
    SDL_Texture* texture = new_form(source);
    void* into = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &into, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    shape_rows(source, 0, source.height, transparent, into, pitch);
    SDL_UnlockTexture(texture);
    kit::detail::decoding_this_frame.formed_while_drawing += std::int64_t(source.width) * source.height;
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
    if (SDL_LockTexture(source.forms[1], &band, &into, &pitch) != 0) {
        source.release_ahead_form();
        return;
    }
    const bool opaque = shape_rows(source, source.rows_formed, rows, true, into, pitch);
    SDL_UnlockTexture(source.forms[1]);
    source.formed_opaque = source.formed_opaque && opaque;
    source.rows_formed += rows;
    if (source.rows_formed < source.height) return;
    source.forming = false;
    if (source.formed_opaque) source.forms[0] = source.forms[1];
    source.drop_pixels();
}

// The cell of an upright form mirrored into the scratch texture, from its top left.
bool mirror_cell(SDL_Texture* upright, const SDL_Rect& cell)
{
    if (!mirror_scratch || scratch_width < cell.w || scratch_height < cell.h) {
        if (mirror_scratch) SDL_DestroyTexture(mirror_scratch);
        scratch_width = std::max(scratch_width, cell.w);
        scratch_height = std::max(scratch_height, cell.h);
        mirror_scratch = SDL_CreateTexture(kit::detail::screen_renderer(), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, scratch_width, scratch_height);
        if (!mirror_scratch) return false;
    }
    // The software renderer's streaming textures lock onto their own pixels, so the form can be read.
    void* from = nullptr;
    void* into = nullptr;
    int from_pitch = 0, into_pitch = 0;
    if (SDL_LockTexture(upright, &cell, &from, &from_pitch) != 0) return false;
    const SDL_Rect corner{0, 0, cell.w, cell.h};
    if (SDL_LockTexture(mirror_scratch, &corner, &into, &into_pitch) != 0) {
        SDL_UnlockTexture(upright);
        return false;
    }
    for (int y = 0; y < cell.h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) + y * from_pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into) + y * into_pitch);
        std::reverse_copy(in, in + cell.w, out);
    }
    SDL_UnlockTexture(mirror_scratch);
    SDL_UnlockTexture(upright);
    return true;
}

}  // namespace

namespace kit::detail {

void form_ahead(ahead_budget& budget)
{
    // Between frames one new form at most: making one touches all of its
    // memory at once, which some systems make slow.
    bool made_one = false;
    for (int index : wanted_sheets) {
        sheet& source = *sheets[std::size_t(index)];
        if (budget.pixels <= 0) break;
        if (source.png.empty() || !source.decoded() || (source.has_form() && !source.forming)) continue;
        if (!source.forming) {
            if (made_one && budget.between_frames) continue;
            if (!budget.begin_memory(source) || !(source.forms[1] = new_form(source))) continue;
            made_one = true;
            source.forming = source.ahead_unused = source.formed_opaque = true;
            source.rows_formed = 0;
            if (budget.pixels <= 0) break;  // its rows are the next frame's work
        }
        const int rows =
            int(std::clamp<std::int64_t>(budget.pixels / source.width, 1, source.height - source.rows_formed));
        form_rows(source, rows);
        budget.pixels -= std::int64_t(rows) * source.width;
        decoding_this_frame.formed_ahead += std::int64_t(rows) * source.width;
    }
}

void drop_pixels_formed_this_frame()
{
    for (sheet* formed : formed_this_frame) formed->drop_pixels();
    formed_this_frame.clear();
}

void forget_formed_this_frame()
{
    formed_this_frame.clear();
    if (mirror_scratch) SDL_DestroyTexture(mirror_scratch);
    mirror_scratch = nullptr;
    scratch_width = scratch_height = 0;
}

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
    SDL_Texture*& form = owner.forms[transparent];
    if (form && form == owner.forms[1]) owner.ahead_unused = false;
    if (!form) form = make_form(owner, transparent);
    if (!form) return false;
    view.texture = form;
    view.cell = found->cell;
    if (!mirrored) return true;
    if (!mirror_cell(form, found->cell)) return false;
    view.texture = mirror_scratch;
    view.cell = SDL_Rect{0, 0, found->cell.w, found->cell.h};
    return true;
}

}  // namespace kit::detail
