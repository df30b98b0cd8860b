#include "services/sound_effects.h"

#include "kit/kit.h"
#include "services/tables.h"

// In the order of sound_effect_id.
const std::array<sound_effect, sound_effect_count> sound_effects = one_row_each<sound_effect, sound_effect_count>({
    {.file = "media/se/player_jump.wav", .owner = "player", .what_for = "a rise begins (X or the rise button pressed)"},
    {.file = "media/se/shoot.wav", .owner = "player", .what_for = "a shot leaves the player"},
    {.file = "media/se/get_air.wav", .owner = "player", .what_for = "a tank refills the air"},
    {.file = "media/se/enemy_shoot.wav", .owner = "enemy", .what_for = "an enemy fires a shot"},
    {.file = "media/se/enemy_destroy.wav", .owner = "player", .what_for = "a player's shot kills an enemy"},
});

int sound_effect_handles[sound_effect_count] = {-1, -1, -1, -1, -1};

void load_sound_effects()
{
    for (int effect = 0; effect < sound_effect_count; ++effect)
        sound_effect_handles[effect] = LoadSoundMem(sound_effects[effect].file, 3, -1);
}

void play_sound_effect(sound_effect_id effect) { PlaySoundMem(sound_effect_handles[effect], DX_PLAYTYPE_BACK, TRUE); }
