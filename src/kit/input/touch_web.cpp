// The page's touch controls, which it draws and follows finger by finger: each
// one goes down and up here as the key it stands for would, so the game reads
// a touch exactly as it reads that key. The pause control and the paused
// screen's buttons answer the kit's own pause, as Esc and Q do.
#include <emscripten.h>

#include <iterator>

#include "kit/core/pause.h"
#include "kit/kit_internal.h"

namespace {

// In the page's order (packaging/web/page/touch.js names them the same).
enum class touch_control { left, right, up, down, rise, shoot, pause, air, quit, count };

// The key each control holds; the pause and quit hold none.
constexpr SDL_Scancode control_keys[] = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,   SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,    SDL_SCANCODE_X,
    SDL_SCANCODE_Z,    SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_M,  SDL_SCANCODE_UNKNOWN,
};
static_assert(std::size(control_keys) == static_cast<std::size_t>(touch_control::count));

void press(touch_control control, bool down)
{
    using namespace kit::detail;
    switch (control) {
    case touch_control::pause:
        if (!down) return;
        if (pause_showing()) answer_pause(pause_answer::go_on);
        else want_pause();
        return;
    case touch_control::quit:
        if (down) answer_pause(pause_answer::quit);
        return;
    case touch_control::air:
        // On the paused screen: unlimited air turns over as the game goes on,
        // its press kept for the game's first frame after the pause.
        hold_key_from_control(kit::dik_from_scancode(SDL_SCANCODE_M), down);
        if (down && pause_showing()) answer_pause(pause_answer::go_on);
        return;
    default: hold_key_from_control(kit::dik_from_scancode(control_keys[static_cast<int>(control)]), down); return;
    }
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void torlune_touch(int control, int down)
{
    if (control < 0 || control >= static_cast<int>(touch_control::count)) return;
    press(static_cast<touch_control>(control), down != 0);
}

// Whether the paused panel shows, so the page offers its buttons.
EMSCRIPTEN_KEEPALIVE int torlune_paused() { return kit::detail::pause_showing() ? 1 : 0; }
}
