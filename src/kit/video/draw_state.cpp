// Blend mode and brightness: they apply to every later drawing until changed.
#include <algorithm>

#include "kit/kit_internal.h"

namespace {

// The one state behind the setters below; the drawing calls read it at each draw, so a change
// affects only later ones.
kit::detail::draw_state state;

// Out-of-range values stick at the nearest end: 300 becomes 255 and -5 becomes 0.
Uint8 clamp_channel(int value) { return static_cast<Uint8>(std::clamp(value, 0, 255)); }

}  // namespace

namespace kit::detail {

const draw_state& current_draw_state() { return state; }
void reset_draw_state() { state = draw_state{}; }
Uint8 effective_alpha() { return state.blending ? static_cast<Uint8>(state.alpha) : 255; }

}  // namespace kit::detail

int SetDrawBlendMode(int mode, int param)
{
    if (mode == DX_BLENDMODE_NOBLEND) {
        state.blending = false;
        state.alpha = 255;
        return 0;
    }
    // An unknown mode is refused and leaves the state as it was.
    if (mode != DX_BLENDMODE_ALPHA) return -1;
    state.blending = true;
    state.alpha = clamp_channel(param);
    return 0;
}

int SetDrawBright(int red, int green, int blue)
{
    state.red = clamp_channel(red);
    state.green = clamp_channel(green);
    state.blue = clamp_channel(blue);
    return 0;
}

unsigned int GetColor(int red, int green, int blue)
{
    // Packs the colour as 0xRRGGBB: 255, 128, 0 gives 0xFF8000.
    return unsigned(red) << 16 | unsigned(green) << 8 | unsigned(blue);
}
