// Shots of the player and of the enemies.
#pragma once

#include <array>
#include <list>

// The rows of bullet_kinds, by who fires them.
enum bullet_kind_id : int {
    player_bullet,
    plant_bullet,  // the flower's and the mushroom's
    bee_bullet,
    fugu_bullet,
    bullet_kind_count,
};

struct bullet {
    float x = 0, y = 0;
    float angle = 0;  // radians, 0 right, growing clockwise on screen
    int kind = 0;     // row of bullet_kinds
};

struct bullet_kind {
    float size;   // the square that hits, in pixels
    float speed;  // pixels per frame
    int damage;   // life taken from an enemy, or air from the player
};

extern const std::array<bullet_kind, bullet_kind_count> bullet_kinds;
extern int bullet_images[bullet_kind_count];  // by kind, once the media is loaded
extern std::list<bullet> player_bullets;

void load_bullet_images();
void player_shoot();
void update_bullets();
