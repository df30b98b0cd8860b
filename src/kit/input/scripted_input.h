// Headless input: what the runner or a test last scripted.
#pragma once

#include "kit/kit.h"

namespace kit::detail {

const unsigned char* scripted_keys();  // 256 flags
const DINPUT_JOYSTATE& scripted_pad();
// What set_viewer_script gave: a headless viewer's controls.
const unsigned char* viewer_scripted_keys();
const DINPUT_JOYSTATE& viewer_scripted_pad();

}  // namespace kit::detail
