// The loaded stage: its map grid and the enemies, items and enemy shots in it.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "player/bullet.h"
#include "services/stage_count.h"

class enemy;
class item;

using stage_grid = std::vector<std::vector<int>>;

// What a stage file's cell holds: open space, a wall, an item placed there when
// the stage starts, or an enemy kind's map_cell (enemy_kinds); any other value is open space.
enum map_cell : int {
    cell_open = 0,
    cell_wall = 1,
    cell_small_tank = 10,
    cell_big_tank = 11,
    cell_part = 12,
};

// A map cell's side in world pixels.
inline constexpr int cell_size = 64;

// The column (or row) of the cell that holds a world coordinate.
inline int cell_of(float coordinate) { return static_cast<int>(coordinate / cell_size); }

struct world {
    stage_grid grid;
    std::list<bullet> enemy_bullets;
    std::list<std::unique_ptr<enemy>> enemies;
    std::list<std::unique_ptr<item>> items;
    int stage_index = 0;
    int parts_left = 0;

    // Takes a grid already read from a stage file; sets map_columns and
    // map_rows, empties player_bullets and creates the stage's enemies and
    // items in reading order.
    world(stage_grid grid, int stage_index);
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    void update_world();  // one frame, ending with draw_world

    // The enemies' part of a frame, in list order: one whose death countdown
    // has ended is deleted; each other touches the player (as placed before
    // the pass), is kept out of the walls, then runs its own update().
    // Returns whether any of them shoved the player.
    bool update_enemies();

    // The value of a cell; outside the map, or past the end of a short row,
    // the answer is a wall, so no look-up ever leaves the grid.
    int cell(int row, int column) const;
    bool is_wall(int row, int column) const { return cell(row, column) == cell_wall; }

private:
    void place_cell_entity(int value, int column, int row);
};

extern std::unique_ptr<world> current_world;
extern int map_columns;
extern int map_rows;

struct start_cell {
    int column, row;  // the cell whose top-left corner the player's centre starts on
};
extern const std::array<start_cell, stage_count> stage_start_cells;

// Reads the stage file and makes its world current (the previous world, if
// any, is destroyed first, so its enemies' destructors still see it as the
// current world and never the new one). On failure nothing changes, the reason is
// written to the kit's log and the on-screen debug text, and false is returned.
bool create_world(const std::string& file_name, int stage_index);
