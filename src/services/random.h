// The game's own 15-bit random generator: the enemies' formulas divide by
// 32767 and rely on that range, whatever the C library's rand would give.
#pragma once

inline constexpr int game_rand_max = 32767;

void game_srand(unsigned int seed);
int game_rand();           // 0 .. 32767
unsigned int game_seed();  // the value last given to game_srand
// The generator's whole state, for the digests that prove two runs alike.
unsigned long long game_rand_state();
