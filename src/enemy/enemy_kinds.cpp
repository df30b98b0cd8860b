// The seven enemy kinds: sizes, lives and contact damage.
#include "enemy/enemy.h"
#include "services/tables.h"

// In the order of enemy_kind_id.
const std::array<enemy_kind, enemy_kind_count> enemy_kinds = one_row_each<enemy_kind, enemy_kind_count>({
    {.name = "じゃがいも", .width = 64, .height = 64, .life = 100, .contact_damage = 4},
    {.name = "ふぐ", .width = 64, .height = 64, .life = 100, .contact_damage = 3},
    {.name = "はち", .width = 64, .height = 64, .life = 50, .contact_damage = 1},
    {.name = "きのこ", .width = 64, .height = 64, .life = 200, .contact_damage = 4},
    {.name = "はな", .width = 64, .height = 64, .life = 150, .contact_damage = 1},
    {.name = "くも", .width = 128, .height = 128, .life = 2000, .contact_damage = 7},
    {.name = "こぐも", .width = 32, .height = 32, .life = 50, .contact_damage = 1},
});
