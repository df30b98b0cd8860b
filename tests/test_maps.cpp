/*
 * Builds stage grids row by row, so a cell is reached as grid[row][column], with open_floor as the
 * blank sheet that walled_room then edges with walls.
 */
#include "test_maps.h"

stage_grid walled_room(int columns, int rows)
{
    stage_grid grid = open_floor(columns, rows);
    // front() and back() need at least one row and one column here.
    for (int c = 0; c < columns; ++c) grid.front()[c] = grid.back()[c] = cell_wall;
    for (auto& row : grid) row.front() = row.back() = cell_wall;
    return grid;
}

stage_grid open_floor(int columns, int rows) { return stage_grid(rows, std::vector<int>(columns, cell_open)); }

stage_grid map_of(const std::vector<std::string>& rows)
{
    stage_grid grid;
    for (const auto& row : rows) {
        grid.emplace_back();
        for (char c : row) grid.back().push_back(c == '#' ? cell_wall : cell_open);
    }
    return grid;
}

std::string stage_file_text(const stage_grid& grid)
{
    std::string text;
    for (const auto& row : grid) {
        // The comma goes before each value but the first, so 1, 0, 2 becomes "1,0,2".
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + std::to_string(row[i]);
        text += "\n";
    }
    return text;
}
