// The page's tests read what the game last took as input, to check that a
// key, a pad and a touch give the game the same thing.
#include <emscripten.h>

#include <string>

#include "kit/input/input_sample.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* torlune_input_sample()
{
    static std::string text;
    text = kit::detail::input_sample_text();
    return text.c_str();
}
}
