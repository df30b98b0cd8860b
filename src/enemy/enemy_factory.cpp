// Which stage-file cell makes which enemy, and the boss of the spider's lair.
#include "enemy/boss.h"
#include "enemy/enemy_classes.h"
#include "world/world.h"

namespace {
template <class kind_class>
std::unique_ptr<enemy> make_in_cell(int kind, int column, int row)
{
    // The box's top-left corner sits on the cell's.
    const float cx = static_cast<float>(column * cell_size) + enemy_kinds[kind].width / 2;
    const float cy = static_cast<float>(row * cell_size) + enemy_kinds[kind].height / 2;
    return std::make_unique<kind_class>(cx, cy);
}
}  // namespace

std::unique_ptr<enemy> make_map_enemy(int cell_value, int column, int row)
{
    switch (cell_value) {
    case cell_potato: return make_in_cell<potato>(potato_kind, column, row);
    case cell_kinoko: return make_in_cell<kinoko>(kinoko_kind, column, row);
    case cell_fugu: return make_in_cell<fugu>(fugu_kind, column, row);
    case cell_bee: return make_in_cell<bee>(bee_kind, column, row);
    case cell_flower: return make_in_cell<flower>(flower_kind, column, row);
    default: return nullptr;
    }
}

std::unique_ptr<enemy> make_boss(float left, float top) { return std::make_unique<boss>(left, top); }
