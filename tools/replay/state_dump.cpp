/*
 * Turns the game's live globals into one JSON object. state_dump_line builds the outer object; the
 * helpers above it each read one part of the state and return finished JSON text, which is nested
 * as it stands. The code only reads, and adds keys in a fixed order. The world, the stage and the
 * running game may be absent, and then come out as null instead of losing their keys.
 */
#include "replay/state_dump.h"

#include "enemy/enemy.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/scenes.h"
#include "replay/enemy_extras.h"
#include "replay/json_text.h"
#include "services/media.h"
#include "services/random.h"
#include "world/stage.h"
#include "world/world.h"

namespace {

// Names go through json_string because item is given finished JSON. Order and repeats are kept, so
// a sound listed twice appears twice.
std::string sounds_json(const std::vector<std::string>& sounds)
{
    json_array list;
    for (const std::string& sound : sounds) list.item(json_string(sound));
    return list.text();
}

std::string effects_json()
{
    json_array list;
    // Inactive effects are written too, so an entry's position matches its slot in effects.
    for (const effect& e : effects) list.item(json_object().field("frame", e.frame).field("active", e.active).text());
    return list.text();
}

std::string player_json()
{
    // The state goes out as its integer value, so changing those values changes the dump for the
    // same play.
    return json_object()
        .field("x", json_float(player.x))
        .field("y", json_float(player.y))
        .field("vy", json_float(player.vy))
        .field("air", player.air)
        .field("state", static_cast<int>(player.state))
        .field("anim_tick", player.anim_tick)
        .field("frame_count", player.frame_count)
        .field("facing", player.facing)
        .field("infinite_air", json_bool(player.infinite_air))
        .text();
}

std::string bullets_json(const std::list<bullet>& bullets)
{
    json_array list;
    for (const bullet& b : bullets)
        list.item(json_object()
                      .field("kind", b.kind)
                      .field("x", json_float(b.x))
                      .field("y", json_float(b.y))
                      .field("angle", json_float(b.angle))
                      .text());
    return list.text();
}

std::string item_json(const item& it)
{
    // The cast gives null for an item that is not parts, and picture_index is then written as
    // null, so every item has the same keys.
    const parts* part = dynamic_cast<const parts*>(&it);
    return json_object()
        .field("kind", it.kind)
        .field("x", json_float(it.x))
        .field("y", json_float(it.y))
        .field("picture_index", part ? std::to_string(part->picture_index) : "null")
        .text();
}

std::string enemy_json(const enemy& e)
{
    json_object fields;
    fields.field("kind", e.kind)
        .field("x", json_float(e.x))
        .field("y", json_float(e.y))
        .field("life", e.life)
        .field("tick", e.tick)
        .field("anim", e.anim)
        .field("anim_tick", e.anim_tick)
        .field("death_timer", e.death_timer)
        .field("facing", e.facing)
        .field("on_screen", json_bool(e.on_screen))
        .field("vx", json_float(e.vx))
        .field("vy", json_float(e.vy));
    int shot_timer = 0;
    // The key is left out when flower_shot_timer returns false, so a reader must not expect
    // shot_timer on each enemy.
    if (flower_shot_timer(e, shot_timer)) fields.field("shot_timer", shot_timer);
    return fields.text();
}

std::string world_json()
{
    if (!current_world) return "null";
    const world& w = *current_world;
    json_array items, enemies;
    // Empty slots are skipped, so a position in the written arrays can differ from the slot: with
    // slots full, empty, full, the second entry is slot 2.
    for (const auto& it : w.items)
        if (it) items.item(item_json(*it));
    for (const auto& e : w.enemies)
        if (e) enemies.item(enemy_json(*e));
    return json_object()
        .field("stage_index", w.stage_index)
        .field("map_columns", map_columns)
        .field("map_rows", map_rows)
        .field("parts_left", w.parts_left)
        .field("items", items.text())
        .field("enemies", enemies.text())
        .field("enemy_bullets", bullets_json(w.enemy_bullets))
        .text();
}

std::string stage_json()
{
    if (!current_stage) return "null";
    bool boss = dynamic_cast<const bossStage*>(current_stage.get()) != nullptr;
    return json_object().field("boss", json_bool(boss)).field("frame_count", current_stage->frame_count).text();
}

template <typename number>
std::string optional_number(const game* g, number game::*member)
{
    // The cast to int lets one template write both enum and integer members.
    return g ? std::to_string(static_cast<int>(g->*member)) : "null";
}

}  // namespace

std::string state_dump_line(std::int64_t frame, const std::vector<std::string>& sounds)
{
    // Without a running game only scene and scene_frame become null for it; the other fields come
    // from globals and are still written.
    const game* g = running_game();
    return json_object()
        .field("frame", static_cast<long long>(frame))
        .field("seed", static_cast<long long>(game_seed()))
        .field("scene", optional_number(g, &game::scene))
        .field("scene_frame", optional_number(g, &game::scene_frame))
        .field("page", page)
        .field("select_cursor", select_cursor)
        .field("progress", progress)
        .field("parts_collected", parts_collected)
        .field("current_track", current_track)
        .field("sounds", sounds_json(sounds))
        .field("effects", effects_json())
        .field("player", player_json())
        .field("player_bullets", bullets_json(player_bullets))
        .field("world", world_json())
        .field("stage", stage_json())
        .field("parts_target", json_array().item(json_float(parts_target.x)).item(json_float(parts_target.y)).text())
        .field("boss_defeated", json_bool(boss_defeated))
        .text();
}
