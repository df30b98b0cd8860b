// Picture files still on their way (a page downloading them). Their handles
// are given at once; until the file arrives the picture draws nothing and
// holds the frame back, and on arrival it is read and cut as it would have
// been at start-up.
#include <algorithm>

#include "kit/core/media_waiting.h"
#include "kit/video/picture_sheets.h"

namespace {

using kit::detail::sheet;

// A sheet whose file was still on its way when loaded, with its pictures.
struct awaited_sheet {
    int sheet_index = 0;
    int first_picture = 0;  // its pictures follow one another
    int picture_count = 0;
    int cells_asked = 0;  // LoadDivGraph's count; 0 for LoadGraph's whole picture
};

std::vector<awaited_sheet> awaited;
std::vector<int> drawn_while_pending;  // sheets, since the last shown frame

// The arrived file read into its sheet, and its pictures cut as LoadGraph or
// LoadDivGraph would have cut them.
void take_arrived(const awaited_sheet& arrived)
{
    using kit::detail::pictures;
    sheet& source = *kit::detail::sheets[std::size_t(arrived.sheet_index)];
    source.pending = false;
    if (!kit::detail::read_sheet(source)) {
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
        cut->left_out = !kit::detail::inside(cut->cell, source.width, source.height);
        all_cut = all_cut && !cut->left_out;
    }
    if (!all_cut) kit::detail::log_cells_left_out(source.path, arrived.cells_asked);
}

}  // namespace

namespace kit::detail {

int await_sheet(const std::string& path, const std::vector<SDL_Rect>& cells, int cells_asked)
{
    auto waiting = std::make_unique<sheet>();
    waiting->path = path;
    waiting->pending = true;
    const int sheet_index = add_sheet(std::move(waiting));
    const int first = int(pictures.size());
    for (const SDL_Rect& cell : cells) add_picture(sheet_index, cell);
    awaited.push_back(awaited_sheet{sheet_index, first, int(cells.size()), cells_asked});
    return picture_handle_base + first;
}

// The frame waits for this sheet's file before it is shown.
void note_drawn_while_pending(int sheet_index)
{
    if (std::find(drawn_while_pending.begin(), drawn_while_pending.end(), sheet_index) == drawn_while_pending.end())
        drawn_while_pending.push_back(sheet_index);
}

void forget_awaited_sheets()
{
    awaited.clear();
    drawn_while_pending.clear();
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
