#include "services/random.h"

namespace {
unsigned long long next_value = 1;
unsigned int last_seed = 1;
}  // namespace

void game_srand(unsigned int seed)
{
    next_value = seed;
    last_seed = seed;
}

unsigned int game_seed() { return last_seed; }

unsigned long long game_rand_state() { return next_value; }

int game_rand()
{
    next_value = (next_value * 1103515245ULL + 12345ULL) & 0xffffffffULL;
    // Seed 1 steps to 1103527590, which yields 16838.
    return static_cast<int>((next_value / 65536) % 32768);
}
