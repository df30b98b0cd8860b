// Decoding pictures ahead. The pictures the game says it will draw soon are
// decoded a slice after each frame, row by row where the file allows, so that
// no frame stops to decode a screenful; what was not ready in time is decoded
// as it is drawn, and counted.
#include <algorithm>
#include <limits>
#include <new>

#include "kit/video/picture_sheets.h"

namespace {

using kit::detail::sheet;

// Begins decoding the sheet's PNG file: row by row into its pixels where the
// file allows, else whole at once. False when it is broken.
bool start_decoding(sheet& source)
{
    try {
        source.decoding = kit::detail::png_rows::open(source.png);
    } catch (const std::bad_alloc&) {
        kit::detail::mark_broken(source, "no memory to decode it");
        return false;
    }
    if (source.decoding) {
        source.has_alpha = source.decoding->has_alpha();
        source.pixels = SDL_CreateRGBSurfaceWithFormat(0, source.width, source.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!source.pixels)
            kit::detail::mark_broken(source, std::string("no memory for its pixels: ") + SDL_GetError());
        return !source.broken;
    }
    std::string error;
    source.pixels = kit::detail::decode_whole(source.png, source.has_alpha, error);
    if (!source.pixels) kit::detail::mark_broken(source, error);
    else if (source.pixels->w != source.width || source.pixels->h != source.height)
        kit::detail::mark_broken(source, "its size differs from its header");
    return !source.broken;
}

// Decodes up to `rows` more rows of a sheet begun row by row.
void decode_rows(sheet& source, int rows)
{
    std::string error;
    auto* into = static_cast<std::uint32_t*>(source.pixels->pixels);
    if (!source.decoding->decode(rows, into, source.pixels->pitch, error)) kit::detail::mark_broken(source, error);
    else if (source.decoding->done()) source.decoding.reset();
}

}  // namespace

namespace kit::detail {

std::vector<int> wanted_sheets;
picture_decoding decoding_this_frame;

void mark_broken(sheet& source, const std::string& error)
{
    source.broken = true;
    source.drop_pixels();
    kit::log("cannot load picture " + source.path + ": " + error);
}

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

bool ahead_budget::begin_memory(const sheet& source)
{
    const bool large = std::int64_t(source.width) * source.height > kit::screen_width * kit::screen_height;
    if (!between_frames || !large) return true;
    if (others_worked || pixels < pixels_ahead_per_frame) return false;
    pixels = 0;
    began_large = true;
    return true;
}

void decode_ahead(ahead_budget& budget)
{
    for (int index : wanted_sheets) {
        sheet& source = *sheets[std::size_t(index)];
        if (budget.pixels <= 0) break;
        if (source.pending || source.broken || source.has_form() || source.decoded()) continue;
        if (!source.pixels) {
            if (!budget.begin_memory(source) || !start_decoding(source)) continue;
            if (budget.pixels <= 0) break;  // its rows are the next frame's work
        }
        const std::int64_t rows =
            source.decoding ? std::clamp<std::int64_t>(budget.pixels / source.width, 1, source.decoding->rows_left())
                            : source.height;
        if (source.decoding) decode_rows(source, int(rows));
        budget.pixels -= rows * source.width;
        decoding_this_frame.ahead += rows * source.width;
    }
}

void decode_pictures_ahead(bool frame_shown)
{
    drop_pixels_formed_this_frame();
    decoding_this_frame = {};
    if (!frame_shown) return;
    ahead_budget decoding;
    decode_ahead(decoding);
    if (decoding.began_large) return;
    ahead_budget forming;
    forming.pixels = decoding.pixels;  // the frame's one slice, what decoding left of it
    forming.others_worked = decoding.pixels < pixels_ahead_per_frame;
    form_ahead(forming);
}

}  // namespace kit::detail

namespace kit {

void prepare_pictures(const std::vector<int>& handles, bool now)
{
    using detail::sheets;
    std::vector<int> wanted;
    for (int handle : handles) {
        const detail::picture* found = detail::picture_of(handle);
        if (found && std::find(wanted.begin(), wanted.end(), found->sheet_index) == wanted.end())
            wanted.push_back(found->sheet_index);
    }
    for (int index : detail::wanted_sheets) {
        detail::sheet& leaving = *sheets[std::size_t(index)];
        leaving.wanted = false;
        if (std::find(wanted.begin(), wanted.end(), index) != wanted.end()) continue;
        leaving.drop_pixels();
        if (leaving.ahead_unused) leaving.release_ahead_form();  // made for nothing: never drawn
    }
    for (int index : wanted) sheets[std::size_t(index)]->wanted = true;
    detail::wanted_sheets = std::move(wanted);
    if (!now) return;
    detail::ahead_budget decoding{std::numeric_limits<std::int64_t>::max(), false};
    detail::decode_ahead(decoding);
    detail::ahead_budget forming{std::numeric_limits<std::int64_t>::max(), false};
    detail::form_ahead(forming);
}

picture_decoding picture_decoding_this_frame() { return detail::decoding_this_frame; }

}  // namespace kit
