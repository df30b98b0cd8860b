// One frame of the world, in the order that decides which position every test
// sees: shots, items, enemies, the player, its walls, then the picture.
#include <cmath>

#include "enemy/enemy.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "world/wall_pushout.h"
#include "world/world.h"
#include "world/world_drawing.h"

namespace {

bool centre_in_wall() { return current_world->is_wall(cell_of(player.y), cell_of(player.x)); }

// Where a move from `from` to `to` stops when `to` lies in a wall cell of a
// new column (or row): against that wall, on the side it came from.
float stop_at_wall_x(float from, float to, float y)
{
    int column = cell_of(to);
    if (column == cell_of(from) || !current_world->is_wall(cell_of(y), column)) return to;
    return to < from ? static_cast<float>((column + 1) * cell_size) + player_half
                     : static_cast<float>(column * cell_size) - player_half;
}

float stop_at_wall_y(float from, float to, float x)
{
    int row = cell_of(to);
    if (row == cell_of(from) || !current_world->is_wall(row, cell_of(x))) return to;
    return to < from ? static_cast<float>((row + 1) * cell_size) + player_half
                     : static_cast<float>(row * cell_size) - player_half;
}

// The push-out only looks at the cells around the centre, so a shove deep
// enough to carry the centre into a wall leaves the player stuck inside it
// after the frame. Only then is the player set against that wall, on the side
// it was shoved from; every other frame ends as the shove, the player's own
// move and the push-out left it.
void free_player_shoved_into_wall(float px, float py)
{
    if (!centre_in_wall()) return;
    player.x = stop_at_wall_x(px, player.x, player.y);
    if (!centre_in_wall()) return;
    float y = stop_at_wall_y(py, player.y, player.x);
    if (y != player.y) player.vy = 0;
    player.y = y;
}

// Every contact of a frame starts from the player's position before the
// first one, so the last enemy in the list decides where the player ends.
// Returns whether it shoved the player.
bool touch_player(const enemy& foe, float px, float py)
{
    const enemy_kind& kind = enemy_kinds[foe.kind];
    float reach_x = kind.width / 2 + player_half;
    float reach_y = kind.height / 2 + player_half;
    if (!(std::fabs(px - foe.x) < reach_x && std::fabs(py - foe.y) < reach_y)) return false;

    float overlap_x = reach_x - std::fabs(px - foe.x);
    float overlap_y = reach_y - std::fabs(py - foe.y);
    float push_x = 0, push_y = 0;
    if (overlap_y > overlap_x) {
        push_x = overlap_x * (px > foe.x ? 1.0f : -1.0f);
    } else {
        push_y = overlap_y * (py > foe.y ? 1.0f : -1.0f);
    }
    // A dying enemy neither hurts nor pushes.
    if (foe.life <= 0) return false;
    lose_air(kind.contact_damage);
    player.x = px + push_x;
    player.y = py + push_y;
    return true;
}

void keep_enemy_out_of_walls(enemy& foe)
{
    const enemy_kind& kind = enemy_kinds[foe.kind];
    pushout push = push_out_of_walls(foe.x, foe.y, kind.width, kind.height);
    foe.x += push.dx;
    foe.y += push.dy;
    if (push.dx != 0) foe.vx = 0;
    if (push.dy != 0) foe.vy = 0;
}

// Landing and bumping a ceiling both end the vertical motion.
void keep_player_out_of_walls()
{
    pushout push = push_out_of_walls(player.x, player.y, 2 * player_half, 2 * player_half);
    player.x += push.dx;
    player.y += push.dy;
    if (std::fabs(push.dy) > 0) player.vy = 0;
}

}  // namespace

void world::update_world()
{
    update_bullets();
    update_items();
    float px = player.x, py = player.y;
    bool shoved = update_enemies();
    update_player(map_columns - 1, map_rows - 1);
    keep_player_out_of_walls();
    if (shoved) free_player_shoved_into_wall(px, py);
    draw_world();
}

bool world::update_enemies()
{
    float px = player.x, py = player.y;
    bool shoved = false;
    // Enemies appended during the walk (the spider's brood) are reached in it too.
    for (auto it = enemies.begin(); it != enemies.end();) {
        if ((*it)->death_timer == 0) {
            std::unique_ptr<enemy> finished = std::move(*it);
            it = enemies.erase(it);
            finished.reset();  // its destructor may leave a drop in the items
            continue;
        }
        enemy& foe = **it;
        shoved = touch_player(foe, px, py) || shoved;
        keep_enemy_out_of_walls(foe);
        foe.update();
        ++it;
    }
    return shoved;
}
