// The world's life: building its entities from the grid, the order of its
// destruction, and the one safe way to read a cell.
#include "world/world.h"

#include "enemy/enemy.h"
#include "item/item.h"
#include "services/tables.h"

std::unique_ptr<world> current_world;
int map_columns = 0;
int map_rows = 0;

const std::array<start_cell, stage_count> stage_start_cells = one_row_each<start_cell, stage_count>({
    {.column = 1, .row = 28},
    {.column = 1, .row = 28},
    {.column = 5, .row = 15},
});

namespace {

constexpr int half_cell = cell_size / 2;

float cell_centre(int index) { return static_cast<float>(index * cell_size + half_cell); }

}  // namespace

world::world(stage_grid g, int index) : grid(std::move(g)), stage_index(index)
{
    map_columns = grid.empty() ? 0 : static_cast<int>(grid.front().size());
    map_rows = static_cast<int>(grid.size());
    player_bullets.clear();
    parts_left = 0;
    for (int row = 0; row < static_cast<int>(grid.size()); ++row) {
        for (int column = 0; column < static_cast<int>(grid[row].size()); ++column) {
            place_cell_entity(grid[row][column], column, row);
        }
    }
}

void world::place_cell_entity(int value, int column, int row)
{
    if (auto foe = make_map_enemy(value, column, row)) {
        enemies.push_back(std::move(foe));
        return;
    }
    float x = cell_centre(column), y = cell_centre(row);
    switch (value) {
    case cell_small_tank: items.push_back(std::make_unique<bombe_small>(x, y)); break;
    case cell_big_tank: items.push_back(std::make_unique<bombe_big>(x, y)); break;
    case cell_part:
        // The parts of a stage show the part pictures in turn, in reading order.
        items.push_back(std::make_unique<parts>(x, y, parts_left % part_picture_count));
        ++parts_left;
        break;
    default: break;
    }
}

world::~world()
{
    // A world is never current while it dies, so the enemies deleted here
    // leave no drops behind.
    enemy_bullets.clear();
    player_bullets.clear();
    enemies.clear();
    items.clear();
    for (auto& row : grid) row.clear();
    grid.clear();
}

int world::cell(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(grid.size())) return cell_wall;
    int width = static_cast<int>(grid.front().size());
    const auto& values = grid[row];
    if (column < 0 || column >= width || column >= static_cast<int>(values.size())) return cell_wall;
    return values[column];
}
