// The player's shots and every bullet's frame: hits first, then walls, then
// the edge of the screen, and only a bullet that survived all three moves.
#include "player/bullet.h"

#include <array>
#include <cmath>
#include <memory>

#include "enemy/enemy.h"
#include "kit/kit.h"
#include "player/player.h"
#include "services/screen.h"
#include "services/sound_effects.h"
#include "services/tables.h"
#include "world/view.h"
#include "world/world.h"

// In the order of bullet_kind_id.
const std::array<bullet_kind, bullet_kind_count> bullet_kinds = one_row_each<bullet_kind, bullet_kind_count>({
    {.size = 16.0f, .speed = 10.0f, .damage = 50},
    {.size = 10.0f, .speed = 8.0f, .damage = 50},
    {.size = 10.0f, .speed = 16.0f, .damage = 30},
    {.size = 10.0f, .speed = 8.0f, .damage = 20},
});
int bullet_images[bullet_kind_count] = {};

std::list<bullet> player_bullets;

namespace {

constexpr std::array<const char*, bullet_kind_count> bullet_files = one_row_each<const char*, bullet_kind_count>({
    "media/bullet/playerBullet.png",
    "media/bullet/enemyBullet0.png",
    "media/bullet/enemyBullet1.png",
    "media/bullet/enemyBullet2.png",
});
constexpr int shot_air = 5;
// A bullet lives on until its centre is this far past an edge of the screen.
constexpr float off_screen_margin = 5;

bool hits_player(const bullet& shot)
{
    float reach = 0.5f * bullet_kinds[shot.kind].size + player_half;
    return std::fabs(player.x - shot.x) < reach && std::fabs(player.y - shot.y) < reach;
}

// The first living enemy in the list that the shot overlaps, or nullptr.
enemy* enemy_hit_by(const bullet& shot)
{
    float half = 0.5f * bullet_kinds[shot.kind].size;
    for (const auto& foe : current_world->enemies) {
        if (foe->life <= 0) continue;
        const enemy_kind& kind = enemy_kinds[foe->kind];
        if (std::fabs(foe->x - shot.x) < half + 0.5f * kind.width &&
            std::fabs(foe->y - shot.y) < half + 0.5f * kind.height) {
            return foe.get();
        }
    }
    return nullptr;
}

bool in_wall(const bullet& shot) { return current_world->is_wall(cell_of(shot.y), cell_of(shot.x)); }

bool off_screen(const bullet& shot, point2 origin)
{
    float sx = shot.x - origin.x, sy = shot.y - origin.y;
    return sx > screen_width + off_screen_margin || sx < -off_screen_margin || sy > screen_height + off_screen_margin ||
           sy < -off_screen_margin;
}

void fly(bullet& shot)
{
    float speed = bullet_kinds[shot.kind].speed;
    const point2 way = heading(shot.angle);
    shot.x += way.x * speed;
    shot.y += way.y * speed;
}

// Tests a hit with `strike`, then the wall and the screen edge; moves survivors.
template <typename Strike>
void run_bullets(std::list<bullet>& shots, point2 origin, Strike strike)
{
    for (auto it = shots.begin(); it != shots.end();) {
        if (strike(*it) || in_wall(*it) || off_screen(*it, origin)) {
            it = shots.erase(it);
            continue;
        }
        fly(*it);
        ++it;
    }
}

bool strike_player(const bullet& shot)
{
    if (!hits_player(shot)) return false;
    lose_air(bullet_kinds[shot.kind].damage);
    return true;
}

bool strike_enemy(const bullet& shot)
{
    enemy* foe = enemy_hit_by(shot);
    if (!foe) return false;
    foe->damage(bullet_kinds[shot.kind].damage);
    if (foe->life <= 0) play_sound_effect(sound_enemy_destroyed);
    return true;
}

}  // namespace

void load_bullet_images()
{
    for (int kind = 0; kind < bullet_kind_count; ++kind) bullet_images[kind] = LoadGraph(bullet_files[kind], FALSE);
}

void player_shoot()
{
    // One shot per run of the shoot strip: drawing ends it and frees the trigger.
    if (player.state == player_state::shoot || player.state == player_state::air_shoot) return;
    play_sound_effect(sound_shot);
    float angle = player.facing == 1 ? 0.0f : 3.1415927f;
    player_bullets.push_back(bullet{player.x, player.y, angle, player_bullet});
    player.state = std::fabs(player.vy) > 0.2f ? player_state::air_shoot : player_state::shoot;
    lose_air(shot_air);
}

void update_bullets()
{
    if (!current_world) return;
    point2 origin = view_origin();
    run_bullets(current_world->enemy_bullets, origin, strike_player);
    run_bullets(player_bullets, origin, strike_enemy);
}
