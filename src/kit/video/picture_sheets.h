// The kit's loaded pictures: each file is a sheet, each picture a cell of one.
// Shared by the files that read sheets, decode them ahead, make their
// drawable forms, let them go, and take the page's files as they arrive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/video/png_rows.h"

namespace kit::detail {

struct sheet {
    std::string path;
    std::vector<unsigned char> png;      // the file, kept to decode (again) when a form is made
    SDL_Surface* pixels = nullptr;       // ARGB8888, while held
    std::unique_ptr<png_rows> decoding;  // while `pixels` are decoded ahead, row by row
    int width = 0, height = 0;
    bool has_alpha = false;
    bool broken = false;           // the PNG would not decode: never drawn
    bool pending = false;          // its file has not arrived yet
    bool wanted = false;           // on the game's list of pictures drawn soon
    SDL_Texture* forms[2] = {};    // [transparent]; an opaque picture's two forms are one
    std::uint64_t last_drawn = 0;  // the frame it was last drawn in
    // The form made ahead is the upright transparent one, a band of rows a frame.
    bool forming = false;       // its rows are still being made
    int rows_formed = 0;        // while forming
    bool formed_opaque = true;  // every pixel formed ahead so far is opaque
    bool ahead_unused = false;  // made ahead and not drawn yet

    void release_forms()
    {
        if (forms[0] == forms[1]) forms[0] = nullptr;
        for (SDL_Texture*& texture : forms) {
            if (texture) SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        forming = ahead_unused = false;
    }
    void release_ahead_form()
    {
        if (forms[0] == forms[1]) forms[0] = nullptr;
        SDL_DestroyTexture(forms[1]);
        forms[1] = nullptr;
        forming = ahead_unused = false;
    }
    bool has_form() const { return forms[0] || forms[1]; }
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

// Every sheet and picture loaded; a handle is picture_handle_base plus its index.
extern std::vector<std::unique_ptr<sheet>> sheets;
extern std::vector<picture> pictures;
// The sheets the game will draw soon, the soonest first.
extern std::vector<int> wanted_sheets;
// The frames shown so far, the clock of letting pictures go.
extern std::uint64_t frames_shown;
// What decoding and forming cost since the last frame hook.
extern picture_decoding decoding_this_frame;

int add_picture(int sheet_index, SDL_Rect cell);
int add_sheet(std::unique_ptr<sheet> loaded);
const picture* picture_of(int handle);
bool inside(const SDL_Rect& cell, int width, int height);
void log_cells_left_out(const std::string& path, int count);

// Reading and checking files (picture_files.cpp).
// Reads the file at the sheet's path into it; false after logging why it could not.
bool read_sheet(sheet& into);
// A whole file decoded at once as ARGB8888, or nullptr with the reason in `error`.
SDL_Surface* decode_whole(const std::vector<unsigned char>& bytes, bool& has_alpha, std::string& error);

// Decoding (picture_decoding.cpp).
void mark_broken(sheet& source, const std::string& error);
// The sheet's pixels, decoding what was not decoded ahead: this frame pays for it.
SDL_Surface* pixels_of(sheet& source);
// One frame's work ahead, in pixels: one slice, spent on decoding first and
// what is left on forms, so no frame carries a slice of each.
// Between frames the memory of a large picture (its pixels or its form, larger
// than a screen) is begun only by a frame that has done nothing else ahead, and
// is all that frame does ahead: touching it first costs as much as a slice.
constexpr std::int64_t pixels_ahead_per_frame = kit::screen_width * kit::screen_height / 2;
struct ahead_budget {
    std::int64_t pixels = pixels_ahead_per_frame;
    bool between_frames = true;
    bool others_worked = false;  // the frame did other work ahead before this budget
    bool began_large = false;
    // Whether the memory of `source` may be begun now; a large one spends the whole budget.
    bool begin_memory(const sheet& source);
};
// Spends the budget on the wanted sheets that have neither a form nor their pixels yet.
void decode_ahead(ahead_budget& budget);

// Drawable forms (picture_forms.cpp).
// Spends what is left of the budget making the forms of the wanted sheets
// decoded ahead; between frames one new form at most.
void form_ahead(ahead_budget& budget);
// The pixels of sheets formed this frame go once the frame is done.
void drop_pixels_formed_this_frame();
void forget_formed_this_frame();

// Files on their way (pictures_arriving.cpp).
// A sheet for a file still on its way, with a picture for each cell; the first one's handle.
int await_sheet(const std::string& path, const std::vector<SDL_Rect>& cells, int cells_asked);
void note_drawn_while_pending(int sheet_index);
void forget_awaited_sheets();

}  // namespace kit::detail
