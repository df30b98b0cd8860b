// The last input the game read: its 256 key flags and its pad record, kept so
// a test can see exactly what a key, a pad or a touch gave the game.
#pragma once

#include <string>

#include "kit/kit.h"

namespace kit::detail {

void keep_key_sample(const char* keys256);
void keep_pad_sample(const DINPUT_JOYSTATE& pad);
// "keys 44 205 | buttons 2 | x 0 y 0 | pov -1": the down keys by DirectInput
// code, the down buttons by number, the left stick and the hat.
std::string input_sample_text();

}  // namespace kit::detail
