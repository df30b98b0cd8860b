#include "replay/enemy_extras.h"

#include "enemy/enemy.h"

bool flower_shot_timer(const enemy&, int&)
{
    return false;
}
