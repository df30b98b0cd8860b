// Headless input comes from a script instead of devices, so runs repeat exactly.
#include "kit/input/scripted_input.h"

#include <algorithm>

namespace {

unsigned char keys[256];
DINPUT_JOYSTATE pad;
unsigned char viewer_keys[256];
DINPUT_JOYSTATE viewer_pad;
bool scripted_in_window = false;

}  // namespace

namespace kit {

void set_scripted_input(const unsigned char new_keys[256], const DINPUT_JOYSTATE& new_pad)
{
    if (new_keys) std::copy(new_keys, new_keys + 256, keys);
    else std::fill(keys, keys + 256, 0);
    pad = new_pad;
}

void set_viewer_script(const unsigned char new_keys[256], const DINPUT_JOYSTATE& new_pad)
{
    if (new_keys) std::copy(new_keys, new_keys + 256, viewer_keys);
    else std::fill(viewer_keys, viewer_keys + 256, 0);
    viewer_pad = new_pad;
}

void set_input_scripted(bool scripted) { scripted_in_window = scripted; }
bool input_scripted() { return scripted_in_window || headless(); }

}  // namespace kit

namespace kit::detail {

const unsigned char* scripted_keys() { return keys; }
const DINPUT_JOYSTATE& scripted_pad() { return pad; }
const unsigned char* viewer_scripted_keys() { return viewer_keys; }
const DINPUT_JOYSTATE& viewer_scripted_pad() { return viewer_pad; }

}  // namespace kit::detail
