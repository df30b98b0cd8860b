// The classes of the enemy kinds but the spider (boss.h); their rows are in enemy_kinds.cpp.
#pragma once

#include <cmath>

#include "enemy/enemy.h"
#include "kit/maths.h"
#include "player/player.h"

class potato : public enemy {
public:
    potato(float centre_x, float centre_y) : enemy(potato_kind, centre_x, centre_y) {}
    void update() override;
};

class fugu : public enemy {
public:
    fugu(float centre_x, float centre_y) : enemy(fugu_kind, centre_x, centre_y) {}
    void update() override;
};

class bee : public enemy {
public:
    bee(float centre_x, float centre_y) : enemy(bee_kind, centre_x, centre_y) {}
    void update() override;
};

class kinoko : public enemy {
public:
    kinoko(float centre_x, float centre_y) : enemy(kinoko_kind, centre_x, centre_y) {}
    void update() override;
    void draw() override;
};

class flower : public enemy {
public:
    flower(float centre_x, float centre_y) : enemy(flower_kind, centre_x, centre_y) {}
    void update() override;
    void draw() override;

    int shot_timer = 30;  // frames until the next shooting animation may start
};

class small_spi : public enemy {
public:
    // Placed by its box's top-left corner, flying off at `angle` with `speed`.
    small_spi(float left, float top, float angle, float speed);
    void update() override;
};

// The fall of the kinds that walk; the wall push-out ends it on landing.
inline void apply_gravity(enemy& e)
{
    e.vy += 0.1f;
    e.y += e.vy;
}

// The angle from (x, y) to the player's centre, taken in double, kept as float.
inline float aim_at_player(float x, float y)
{
    return static_cast<float>(kit::atan2(static_cast<double>(player.y - y), static_cast<double>(player.x - x)));
}
