// The seven enemy kinds: every fact of each in its row, and the kind a map cell places.
#include "enemy/boss.h"
#include "enemy/enemy_classes.h"
#include "services/tables.h"
#include "world/world.h"

namespace {
template <class kind_class>
std::unique_ptr<enemy> made_at(float centre_x, float centre_y)
{
    return std::make_unique<kind_class>(centre_x, centre_y);
}

// The ordinary kinds' sheets: enemy0.png .. enemy4.png in cells of 64 x 64.
constexpr enemy_sheet ordinary_sheet(int count, int across, int down)
{
    return {.count = count, .across = across, .down = down, .cell_width = 64, .cell_height = 64};
}
}  // namespace

// In the order of enemy_kind_id.
const std::array<enemy_kind, enemy_kind_count> enemy_kinds = one_row_each<enemy_kind, enemy_kind_count>({
    {.name = "じゃがいも",
     .width = 64,
     .height = 64,
     .life = 100,
     .contact_damage = 4,
     .map_cell = 2,
     .make = made_at<potato>,
     .drop = drops_part,
     .lair_only = false,
     .sheets = {"media/enemy/enemy0.png"},
     .sheet = ordinary_sheet(24, 10, 3),
     .split_at = 0},
    {.name = "ふぐ",
     .width = 64,
     .height = 64,
     .life = 100,
     .contact_damage = 3,
     .map_cell = 4,
     .make = made_at<fugu>,
     .drop = drops_part,
     .lair_only = false,
     .sheets = {"media/enemy/enemy1.png"},
     .sheet = ordinary_sheet(22, 10, 3),
     .split_at = 0},
    {.name = "はち",
     .width = 64,
     .height = 64,
     .life = 50,
     .contact_damage = 1,
     .map_cell = 5,
     .make = made_at<bee>,
     .drop = drops_part,
     .lair_only = false,
     .sheets = {"media/enemy/enemy2.png"},
     .sheet = ordinary_sheet(2, 2, 1),
     .split_at = 0},
    // Standing, then walking from picture 35 on.
    {.name = "きのこ",
     .width = 64,
     .height = 64,
     .life = 200,
     .contact_damage = 4,
     .map_cell = 3,
     .make = made_at<kinoko>,
     .drop = drops_part,
     .lair_only = false,
     .sheets = {"media/enemy/enemy3.png"},
     .sheet = ordinary_sheet(57, 10, 6),
     .split_at = 35},
    // Waiting, then shooting from picture 2 on.
    {.name = "はな",
     .width = 64,
     .height = 64,
     .life = 150,
     .contact_damage = 1,
     .map_cell = 6,
     .make = made_at<flower>,
     .drop = drops_part,
     .lair_only = false,
     .sheets = {"media/enemy/enemy4.png"},
     .sheet = ordinary_sheet(14, 10, 2),
     .split_at = 2},
    // Placed by its lair (stage.cpp); approaching, leaping, breeding.
    {.name = "くも",
     .width = 128,
     .height = 128,
     .life = 2000,
     .contact_damage = 7,
     .map_cell = 0,
     .make = nullptr,
     .drop = drops_nothing,
     .lair_only = true,
     .sheets = {"media/enemy/boss1.png", "media/enemy/boss2.png", "media/enemy/boss3.png"},
     .sheet = {.count = 5, .across = 5, .down = 1, .cell_width = 128, .cell_height = 128},
     .split_at = 0},
    // Bred by the spider.
    {.name = "こぐも",
     .width = 32,
     .height = 32,
     .life = 50,
     .contact_damage = 1,
     .map_cell = 0,
     .make = nullptr,
     .drop = drops_small_tank,
     .lair_only = true,
     .sheets = {"media/enemy/boss_kid.png"},
     .sheet = {.count = 4, .across = 4, .down = 1, .cell_width = 32, .cell_height = 32},
     .split_at = 0},
});

int enemy_kind_of_cell(int cell_value)
{
    for (int kind = 0; kind < enemy_kind_count; ++kind)
        if (enemy_kinds[kind].map_cell != 0 && enemy_kinds[kind].map_cell == cell_value) return kind;
    return -1;
}

std::unique_ptr<enemy> make_map_enemy(int cell_value, int column, int row)
{
    const int kind = enemy_kind_of_cell(cell_value);
    if (kind < 0 || !enemy_kinds[kind].make) return nullptr;
    // The box's top-left corner sits on the cell's.
    const float cx = static_cast<float>(column * cell_size) + enemy_kinds[kind].width / 2;
    const float cy = static_cast<float>(row * cell_size) + enemy_kinds[kind].height / 2;
    return enemy_kinds[kind].make(cx, cy);
}
