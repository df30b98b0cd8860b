// The giant spider of the boss stage; boss_defeated (enemy.h) follows its life.
#pragma once

#include "enemy/enemy.h"

class boss : public enemy {
public:
    // Its states, held in anim: each picks its own animation.
    enum state : int { approaching, leaping, breeding, state_count };

    // Placed by its box's top-left corner.
    boss(float left, float top);
    void update() override;
    void draw() override;

private:
    void approach(float py);
    void leap();
    void brood(float px, float py);
    void scatter_parts();
};
