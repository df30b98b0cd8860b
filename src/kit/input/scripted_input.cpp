// Headless input comes from a script instead of devices, so runs repeat exactly.
#include "kit/input/scripted_input.h"

#include <algorithm>

namespace {

unsigned char keys[256];
DINPUT_JOYSTATE pad;

}  // namespace

namespace kit {

void set_scripted_input(const unsigned char new_keys[256], const DINPUT_JOYSTATE& new_pad)
{
    if (new_keys) std::copy(new_keys, new_keys + 256, keys);
    else std::fill(keys, keys + 256, 0);
    pad = new_pad;
}

}  // namespace kit

namespace kit::detail {

const unsigned char* scripted_keys() { return keys; }
const DINPUT_JOYSTATE& scripted_pad() { return pad; }

}  // namespace kit::detail
