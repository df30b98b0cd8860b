#include "program/state_digest.h"

#include <cstdint>
#include <cstring>

#include "enemy/enemy.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/scenes.h"
#include "services/media.h"
#include "services/random.h"
#include "world/stage.h"
#include "world/world.h"

namespace {

// FNV-1a over each value's bytes, lowest first, whatever the machine's order.
class digester {
public:
    digester& add(std::uint64_t value, int bytes = 4)
    {
        for (int i = 0; i < bytes; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xffu;
            hash_ *= 16777619u;
        }
        return *this;
    }
    digester& add_int(long long value) { return add(static_cast<std::uint64_t>(value), 8); }
    // memcpy, not std::bit_cast: the page's C++ library (Debian's emscripten) has no bit_cast.
    digester& add_float(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return add(bits);
    }
    std::uint32_t value() const { return hash_; }

private:
    std::uint32_t hash_ = 2166136261u;
};

void add_bullets(digester& d, const std::list<bullet>& bullets)
{
    d.add_int(static_cast<long long>(bullets.size()));
    for (const bullet& b : bullets) d.add_int(b.kind).add_float(b.x).add_float(b.y).add_float(b.angle);
}

std::uint32_t scenes_digest()
{
    digester d;
    const game* g = running_game();
    d.add_int(g ? g->scene : -1).add_int(g ? g->scene_frame : -1);
    d.add_int(page).add_int(select_cursor).add_int(progress).add_int(parts_collected).add_int(current_track);
    d.add_int(static_cast<long long>(effects.size()));
    for (const effect& e : effects) d.add_int(e.frame).add_int(e.active);
    return d.value();
}

std::uint32_t player_digest()
{
    digester d;
    d.add_float(player.x).add_float(player.y).add_float(player.vy).add_int(player.air);
    d.add_int(static_cast<int>(player.state)).add_int(player.anim_tick).add_int(player.frame_count);
    d.add_int(player.facing).add_int(player.infinite_air);
    add_bullets(d, player_bullets);
    return d.value();
}

void add_enemy(digester& d, const enemy& e)
{
    d.add_int(e.kind).add_float(e.x).add_float(e.y).add_int(e.life).add_int(e.tick).add_int(e.anim);
    d.add_int(e.anim_tick).add_int(e.death_timer).add_int(e.facing).add_int(e.on_screen);
    d.add_float(e.vx).add_float(e.vy);
}

std::uint32_t world_digest()
{
    digester d;
    d.add_int(current_stage ? 1 : 0).add_int(current_stage ? current_stage->frame_count : 0);
    d.add_int(boss_defeated).add_float(parts_target.x).add_float(parts_target.y);
    if (!current_world) return d.value();
    const world& w = *current_world;
    d.add_int(w.stage_index).add_int(map_columns).add_int(map_rows).add_int(w.parts_left);
    d.add_int(static_cast<long long>(w.items.size()));
    for (const auto& it : w.items)
        if (it) d.add_int(it->kind).add_float(it->x).add_float(it->y);
    d.add_int(static_cast<long long>(w.enemies.size()));
    for (const auto& e : w.enemies)
        if (e) add_enemy(d, *e);
    add_bullets(d, w.enemy_bullets);
    return d.value();
}

}  // namespace

state_digest digest_game_state()
{
    state_digest digest;
    digest.parts[static_cast<int>(state_part::scenes)] = scenes_digest();
    digest.parts[static_cast<int>(state_part::player_and_shots)] = player_digest();
    digest.parts[static_cast<int>(state_part::world)] = world_digest();
    digest.parts[static_cast<int>(state_part::random)] = digester().add(game_rand_state(), 8).value();
    return digest;
}
