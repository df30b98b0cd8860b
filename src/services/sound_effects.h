// The game's sound effects: one row each (its file, who plays it, what it
// says), loaded once at start-up and played by name.
#pragma once

#include <array>

// The rows of sound_effects.
enum sound_effect_id : int {
    sound_jump,
    sound_shot,
    sound_air,
    sound_enemy_shot,
    sound_enemy_destroyed,
    sound_effect_count,
};

struct sound_effect {
    const char* file;   // under the game folder; tools/soundgen makes it from assets/sound/
    const char* owner;  // the part of the game that plays it
    const char* what_for;
};

extern const std::array<sound_effect, sound_effect_count> sound_effects;
// The loaded sounds by id, -1 where a file would not load (a test may put its own in).
extern int sound_effect_handles[sound_effect_count];

// In the rows' order, after the music (the sounds' handles follow the tracks').
void load_sound_effects();
// Plays the effect once more; of its three plays at a time the oldest gives way.
void play_sound_effect(sound_effect_id effect);
