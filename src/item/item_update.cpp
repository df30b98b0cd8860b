// The items' frame: the player picks up what it touches; the rest are kept
// out of the walls, and one still stuck in a wall edges toward open space.
#include "item/item.h"
#include "player/player.h"
#include "world/wall_pushout.h"
#include "world/world.h"

namespace {

constexpr float nudge = 0.5f;

// Up if open, else down, else left, else right: half a pixel per frame.
void nudge_out_of_wall(item& thing, const world& w)
{
    int column = cell_of(thing.x);
    int row = cell_of(thing.y);
    if (!w.is_wall(row, column)) return;
    if (!w.is_wall(cell_of(thing.y - cell_size), column)) {
        thing.y -= nudge;
    } else if (!w.is_wall(row + 1, column)) {
        thing.y += nudge;
    } else if (!w.is_wall(row, cell_of(thing.x - cell_size))) {
        thing.x -= nudge;
    } else {
        thing.x += nudge;
    }
}

}  // namespace

void update_items()
{
    if (!current_world) return;
    auto& items = current_world->items;
    for (auto it = items.begin(); it != items.end();) {
        item& thing = **it;
        if (thing.touches(player.x, player.y)) {
            thing.pick_up();
            it = items.erase(it);
            continue;
        }
        const item_kind& kind = item_kinds[thing.kind];
        pushout push = push_out_of_walls(thing.x, thing.y, kind.width, kind.height);
        thing.x += push.dx;
        thing.y += push.dy;
        nudge_out_of_wall(thing, *current_world);
        ++it;
    }
}
