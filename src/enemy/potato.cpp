// The potato walks at the player and hurts only by contact.
#include "enemy/enemy_classes.h"

void potato::update()
{
    if (!on_screen) return;
    if (life > 0) x += static_cast<float>(facing * 2);
    apply_gravity(*this);
    base_update();
}
