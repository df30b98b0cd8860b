// Which stage-file cell makes which enemy, and the boss of the spider's lair.
#include "enemy/boss.h"
#include "enemy/kinds.h"
#include "world/world.h"

namespace {
template <class kind_class>
std::unique_ptr<enemy> make_in_cell(int kind, int column, int row)
{
    // The box's top-left corner sits on the cell's.
    const float cx = column * cell_size + enemy_kinds[kind].width / 2;
    const float cy = row * cell_size + enemy_kinds[kind].height / 2;
    return std::make_unique<kind_class>(cx, cy);
}
}  // namespace

std::unique_ptr<enemy> make_map_enemy(int cell_value, int column, int row)
{
    switch (cell_value) {
    case 2: return make_in_cell<potato>(0, column, row);
    case 3: return make_in_cell<kinoko>(3, column, row);
    case 4: return make_in_cell<fugu>(1, column, row);
    case 5: return make_in_cell<bee>(2, column, row);
    case 6: return make_in_cell<flower>(4, column, row);
    default: return nullptr;
    }
}

std::unique_ptr<enemy> make_boss(float left, float top) { return std::make_unique<boss>(left, top); }
