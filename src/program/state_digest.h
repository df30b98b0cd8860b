// Digests of the game's state between frames, one per part of it, taken the
// same way on every platform: two runs that digest alike played alike.
#pragma once

#include "program/replay_file.h"

state_digest digest_game_state();
