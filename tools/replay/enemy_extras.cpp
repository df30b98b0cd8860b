/*
 * A checked downcast picks out flowers; any other enemy leaves shot_timer untouched.
 */
#include "replay/enemy_extras.h"

#include "enemy/enemy_classes.h"

bool flower_shot_timer(const enemy& e, int& shot_timer)
{
    const flower* f = dynamic_cast<const flower*>(&e);
    if (f) shot_timer = f->shot_timer;
    return f != nullptr;
}
