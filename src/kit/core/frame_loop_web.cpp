// In a browser the page owns the loop: its animation frames call back, at
// whatever rate the display runs, and the step clock turns the page's clock
// into 60 game steps a second. Headless (the runner under Node) the kit's own
// loop runs the steps at once, as on the desktop.
#include <emscripten.h>

#include "kit/core/step_clock.h"
#include "kit/kit_internal.h"

namespace {

std::function<void()> game_frame;
kit::step_clock clock;

void on_animation_frame()
{
    int message = 0;
    for (int steps = clock.steps_due(emscripten_get_now()); steps > 0; --steps) {
        if (kit::detail::step_frame(game_frame, message)) continue;
        // Asked to stop (the pause's quit): the page keeps its last picture.
        emscripten_cancel_main_loop();
        DxLib_End();
        return;
    }
}

}  // namespace

namespace kit {

int run_frames(const std::function<void()>& frame)
{
    int message = 0;
    if (headless()) {
        while (detail::step_frame(frame, message)) {
        }
        return message;
    }
    game_frame = frame;
    // 0: on the browser's animation frames; true: this call never returns, so
    // the game object that called it lives on while the page runs.
    emscripten_set_main_loop(on_animation_frame, 0, true);
    return message;
}

}  // namespace kit
