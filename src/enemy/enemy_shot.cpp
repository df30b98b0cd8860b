// The one way an enemy fires: a bullet into the world and the shot sound.
#include "enemy/enemy.h"
#include "kit/kit.h"
#include "services/sound_effects.h"
#include "world/world.h"

void enemy_shot(float x, float y, float angle, bullet_kind_id kind)
{
    if (!current_world) return;
    current_world->enemy_bullets.push_back(bullet{x, y, angle, kind});
    play_sound_effect(sound_enemy_shot);
}
