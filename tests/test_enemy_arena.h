// A small walled world for the enemy tests, driven in the world's order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemy/enemy.h"
#include "player/player.h"
#include "test_support.h"
#include "world/wall_pushout.h"
#include "world/world.h"

// Walls on the outer ring only. With the player at (320, 240) the camera
// stays at (0, 0), so world and screen positions coincide.
inline stage_grid walled_grid(int columns, int rows)
{
    stage_grid grid(rows, std::vector<int>(columns, 0));
    for (int c = 0; c < columns; ++c) grid.front()[c] = grid.back()[c] = cell_wall;
    for (auto& row : grid) row.front() = row.back() = cell_wall;
    return grid;
}

struct enemy_arena {
    explicit enemy_arena(int columns = 40, int rows = 8)
    {
        ensure_headless_kit();
        if (enemy_anims[0].empty()) load_enemy_media();
        current_world = std::make_unique<world>(walled_grid(columns, rows), 0);
        map_columns = columns;
        map_rows = rows;
        player = player_record{};
        player.x = 320;
        player.y = 240;
        boss_defeated = false;
    }
    ~enemy_arena() { current_world.reset(); }
    enemy_arena(const enemy_arena&) = delete;
    enemy_arena& operator=(const enemy_arena&) = delete;

    template <class kind_class, class... args>
    kind_class& add(args&&... a)
    {
        auto made = std::make_unique<kind_class>(std::forward<args>(a)...);
        kind_class& ref = *made;
        current_world->enemies.push_back(std::move(made));
        return ref;
    }
    enemy& add(std::unique_ptr<enemy> made)
    {
        enemy& ref = *made;
        current_world->enemies.push_back(std::move(made));
        return ref;
    }

    // The enemy pass of a world update (removal, walls, own update), then the drawing.
    void frame()
    {
        auto& list = current_world->enemies;
        for (auto it = list.begin(); it != list.end();) {
            if ((*it)->death_timer == 0) {
                it = list.erase(it);
                continue;
            }
            enemy& foe = **it;
            const enemy_kind& k = enemy_kinds[foe.kind];
            const pushout push = push_out_of_walls(foe.x, foe.y, k.width, k.height);
            foe.x += push.dx;
            foe.y += push.dy;
            if (push.dx != 0) foe.vx = 0;
            if (push.dy != 0) foe.vy = 0;
            foe.update();
            ++it;
        }
        for (auto& foe : list) foe->draw();
    }

    bool holds(const enemy* wanted) const
    {
        for (auto& foe : current_world->enemies) {
            if (foe.get() == wanted) return true;
        }
        return false;
    }

    std::vector<bullet> shots() const
    {
        return {current_world->enemy_bullets.begin(), current_world->enemy_bullets.end()};
    }
};

// How many times a sound file was started in the current frame.
int plays_of(const std::string& file_suffix);

// Makes the enemy shot sound a recorded fixture, whatever media is present.
void use_fixture_shot_sound();

// A picture of size x size pixels, solid red, for reading the screen back.
int red_picture(int size);
inline constexpr std::uint32_t red = 0xff0000;
