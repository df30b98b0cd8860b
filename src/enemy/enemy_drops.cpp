// What a killed enemy leaves behind when the world deletes it.
#include "enemy/enemy.h"
#include "item/item.h"
#include "services/random.h"
#include "world/world.h"

namespace {
// One chance in five, and only into a world that is still current: a world
// being destroyed has already left current_world.
bool leaves_something(int life)
{
    if (life > 0) return false;
    if (game_rand() % 5 != 0) return false;
    return current_world != nullptr;
}
}  // namespace

void enemy::leave_drop() const
{
    const enemy_drop drop = enemy_kinds[kind].drop;
    if (drop == drops_nothing || !leaves_something(life)) return;
    if (drop == drops_part) {
        current_world->items.push_back(std::make_unique<parts>(x, y, game_rand() % part_picture_count));
        current_world->parts_left += 1;
    } else {
        current_world->items.push_back(std::make_unique<bombe_small>(x, y));
    }
}
