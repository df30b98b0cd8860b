// Headless input: what the runner or a test last scripted.
#pragma once

#include "kit/kit.h"

namespace kit::detail {

const unsigned char* scripted_keys();  // 256 flags
const DINPUT_JOYSTATE& scripted_pad();

}  // namespace kit::detail
