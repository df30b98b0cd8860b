// Pictures: PNG and JPEG files, whole or cut into cells row by row, each file
// a sheet (picture_sheets.h). Reading and checking the files, decoding ahead,
// the drawable forms, letting them go and the page's files on their way each
// have a file of their own beside this one.
#include "kit/video/pictures.h"

#include <algorithm>

#include "kit/core/media_waiting.h"
#include "kit/video/picture_sheets.h"

namespace {

using kit::detail::sheet;

bool valid_grid(int count, int across, int down, int cell_width, int cell_height)
{
    return count > 0 && across > 0 && down > 0 && cell_width > 0 && cell_height > 0;
}

SDL_Rect grid_cell(int index, int across, int cell_width, int cell_height)
{
    return SDL_Rect{index % across * cell_width, index / across * cell_height, cell_width, cell_height};
}

// The sheet of a file, or nullptr after logging why it could not be read.
std::unique_ptr<sheet> load_sheet(const std::string& path)
{
    auto result = std::make_unique<sheet>();
    result->path = path;
    if (!kit::detail::read_sheet(*result)) return nullptr;
    return result;
}

}  // namespace

namespace kit::detail {

std::vector<std::unique_ptr<sheet>> sheets;
std::vector<picture> pictures;

int add_picture(int sheet_index, SDL_Rect cell)
{
    pictures.push_back(picture{sheet_index, cell});
    return picture_handle_base + static_cast<int>(pictures.size()) - 1;
}

int add_sheet(std::unique_ptr<sheet> loaded)
{
    sheets.push_back(std::move(loaded));
    return static_cast<int>(sheets.size()) - 1;
}

const picture* picture_of(int handle)
{
    long index = long(handle) - picture_handle_base;
    if (handle <= 0 || index < 0 || index >= long(pictures.size())) return nullptr;
    return &pictures[std::size_t(index)];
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

void release_pictures()
{
    forget_awaited_sheets();
    wanted_sheets.clear();
    forget_formed_this_frame();
    pictures.clear();
    sheets.clear();
}

}  // namespace kit::detail

int LoadGraph(const char* file, int)
{
    using namespace kit::detail;
    const std::string path = local_path(file);
    if (media_pending(path)) return await_sheet(path, {SDL_Rect{}}, 0);  // sized when it arrives
    std::unique_ptr<sheet> loaded = load_sheet(path);
    if (!loaded) return -1;
    SDL_Rect whole{0, 0, loaded->width, loaded->height};
    return add_picture(add_sheet(std::move(loaded)), whole);
}

int LoadDivGraph(const char* file, int count, int across, int down, int cell_width, int cell_height, int* handles, int)
{
    using namespace kit::detail;
    if (!handles || count <= 0) return -1;
    for (int i = 0; i < count; ++i) handles[i] = -1;
    std::string path = local_path(file);
    if (!valid_grid(count, across, down, cell_width, cell_height)) {
        kit::log("cannot cut picture " + path + ": the cell grid is empty");
        return -1;
    }
    const int cells = std::min(count, across * down);
    if (media_pending(path)) {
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
