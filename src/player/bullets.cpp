// The player's shots and every bullet's frame: hits first, then walls, then
// the edge of the screen, and only a bullet that survived all three moves.
#include "player/bullet.h"

#include <cmath>
#include <memory>

#include "enemy/enemy.h"
#include "kit/kit.h"
#include "kit/maths.h"
#include "player/player.h"
#include "world/view.h"
#include "world/world.h"

// In the order of bullet_kind_id.
bullet_kind bullet_kinds[bullet_kind_count] = {
    {.size = 16.0f, .speed = 10.0f, .image = 0, .damage = 50},
    {.size = 10.0f, .speed = 8.0f, .image = 0, .damage = 50},
    {.size = 10.0f, .speed = 16.0f, .image = 0, .damage = 30},
    {.size = 10.0f, .speed = 8.0f, .image = 0, .damage = 20},
};

std::list<bullet> player_bullets;

namespace {

constexpr const char* bullet_files[bullet_kind_count] = {
    "media/bullet/playerBullet.png",
    "media/bullet/enemyBullet0.png",
    "media/bullet/enemyBullet1.png",
    "media/bullet/enemyBullet2.png",
};
constexpr int shot_air = 5;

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
    return sx > 645 || sx < -5 || sy > 485 || sy < -5;
}

void fly(bullet& shot)
{
    float speed = bullet_kinds[shot.kind].speed;
    shot.x += static_cast<float>(kit::cos(static_cast<double>(shot.angle))) * speed;
    shot.y += static_cast<float>(kit::sin(static_cast<double>(shot.angle))) * speed;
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
    if (!player.infinite_air) player.air -= bullet_kinds[shot.kind].damage;
    return true;
}

bool strike_enemy(const bullet& shot)
{
    enemy* foe = enemy_hit_by(shot);
    if (!foe) return false;
    foe->damage(bullet_kinds[shot.kind].damage);
    if (foe->life <= 0) PlaySoundMem(se_enemy_destroy, DX_PLAYTYPE_BACK, TRUE);
    return true;
}

}  // namespace

void load_bullet_images()
{
    for (int kind = 0; kind < bullet_kind_count; ++kind)
        bullet_kinds[kind].image = LoadGraph(bullet_files[kind], FALSE);
}

void player_shoot()
{
    // One shot per run of the shoot strip: drawing ends it and frees the trigger.
    if (player.state == shoot || player.state == air_shoot) return;
    PlaySoundMem(shoot_sound, DX_PLAYTYPE_BACK, TRUE);
    float angle = player.facing == 1 ? 0.0f : 3.1415927f;
    player_bullets.push_back(bullet{player.x, player.y, angle, player_bullet});
    player.state = std::fabs(player.vy) > 0.2f ? air_shoot : shoot;
    if (!player.infinite_air) player.air -= shot_air;
}

void update_bullets()
{
    if (!current_world) return;
    point2 origin = view_origin();
    run_bullets(current_world->enemy_bullets, origin, strike_player);
    run_bullets(player_bullets, origin, strike_enemy);
}
