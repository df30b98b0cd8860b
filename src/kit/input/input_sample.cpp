/*
 * Each new key or pad sample overwrites the one before, and the text is built from the two copies
 * only when asked for.
 */
#include "kit/input/input_sample.h"

#include <cstring>

namespace {

char last_keys[256];
DINPUT_JOYSTATE last_pad;

}  // namespace

namespace kit::detail {

// Reads exactly 256 bytes, so a shorter array would be overrun.
void keep_key_sample(const char* keys256) { std::memcpy(last_keys, keys256, sizeof last_keys); }

void keep_pad_sample(const DINPUT_JOYSTATE& pad) { last_pad = pad; }

std::string input_sample_text()
{
    std::string text = "keys";
    for (int i = 0; i < 256; ++i)
        if (last_keys[i]) text += " " + std::to_string(i);
    text += " | buttons";
    // Only bit 7 counts here, whereas any nonzero key flag counts as down.
    for (int i = 0; i < 32; ++i)
        if (last_pad.Buttons[i] & 0x80) text += " " + std::to_string(i);
    text += " | x " + std::to_string(last_pad.X) + " y " + std::to_string(last_pad.Y);
    text += " | pov " + std::to_string(last_pad.POV[0]);
    return text;
}

}  // namespace kit::detail
