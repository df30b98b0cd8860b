// Shots of the player and of the enemies.
#pragma once

#include <list>

struct bullet {
    float x = 0, y = 0;
    float angle = 0;  // radians, 0 right, growing clockwise on screen
    int kind = 0;     // row of bullet_kinds
};

struct bullet_kind {
    float size;
    float speed;
    int image;
    int damage;
};

extern bullet_kind bullet_kinds[4];
extern std::list<bullet> player_bullets;

void load_bullet_images();
void player_shoot();
void update_bullets();
