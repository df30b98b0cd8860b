// A small walled world for the enemy tests, driven by the world's own enemy pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemy/enemy.h"
#include "player/player.h"
#include "test_maps.h"
#include "test_support.h"
#include "world/world.h"

// A walled room. With the player at (320, 240) the camera stays at (0, 0), so
// world and screen positions coincide.
struct enemy_arena {
    explicit enemy_arena(int columns = 40, int rows = 8)
    {
        ensure_headless_kit();
        if (enemy_anims[potato_kind].empty()) load_enemy_media();
        current_world = std::make_unique<world>(walled_room(columns, rows), 0);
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
        current_world->enemies.push_back(std::make_unique<kind_class>(std::forward<args>(a)...));
        return static_cast<kind_class&>(*current_world->enemies.back());
    }
    enemy& add(std::unique_ptr<enemy> made)
    {
        current_world->enemies.push_back(std::move(made));
        return *current_world->enemies.back();
    }

    // The world's own enemy pass (removal, contact, walls, own update), then
    // the enemies' drawing.
    void frame()
    {
        current_world->update_enemies();
        for (auto& foe : current_world->enemies) foe->draw();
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
