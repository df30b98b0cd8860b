// In a browser the page owns the loop: its animation frames call back, at
// whatever rate the display runs, and the step clock turns the page's clock
// into 60 game steps a second. Headless (the runner under Node) the kit's own
// loop runs the steps at once, as on the desktop.
#include <emscripten.h>

#include "kit/core/media_waiting.h"
#include "kit/core/pause.h"
#include "kit/core/step_clock.h"
#include "kit/kit_internal.h"
#include "kit/video/pictures.h"

namespace {

std::function<void()> game_frame;
kit::step_clock clock;
int frames_run = 0;      // the game's own frames, for the page's measures
bool page_loop = false;  // the page's animation frames step the game (not headless)

// The last shown frame's work ahead, not yet done: whether it is waiting, and
// whether that frame reached the canvas.
bool work_waiting = false;
bool work_for_shown_frame = false;

void do_waiting_work(void* = nullptr)
{
    if (!work_waiting) return;
    work_waiting = false;
    kit::detail::decode_pictures_ahead(work_for_shown_frame);
}

// The page is told how long the work took, to measure it apart from the frames.
// clang-format off
void work_between_frames(void*)
{
    if (!work_waiting) return;
    const double began = emscripten_get_now();
    do_waiting_work();
    EM_ASM({ if (Module.torluneWorkedAhead) Module.torluneWorkedAhead($0); }, emscripten_get_now() - began);
}
// clang-format on

// The time the page gave the animation frame (the display's), else the clock's now.
// (clang-format would take the JavaScript's === apart.)
// clang-format off
double animation_frame_time()
{
    return EM_ASM_DOUBLE({ return typeof Module.torluneFrameTime === 'number' ? Module.torluneFrameTime : -1; });
}
// clang-format on

void on_animation_frame()
{
    int message = 0;
    const double given = animation_frame_time();
    for (int steps = clock.steps_due(given >= 0 ? given : emscripten_get_now()); steps > 0; --steps) {
        do_waiting_work();  // the browser left no time between the frames
        kit::detail::show_finished_frames(steps == 1);
        if (kit::detail::step_frame(game_frame, message)) continue;
        // Asked to stop (the pause's quit): the page keeps its last picture.
        emscripten_cancel_main_loop();
        work_waiting = false;
        DxLib_End();
        return;
    }
}

}  // namespace

// What the page calls: its measures count the game's frames and leave out
// the time the game was held (paused, or waiting for its files), a page
// hidden or left pauses the game as Esc does, and under its cover the page
// has the files that arrived read and the first pictures made ready.
extern "C" {
EMSCRIPTEN_KEEPALIVE int torlune_frame_count() { return frames_run; }
EMSCRIPTEN_KEEPALIVE int torlune_held() { return kit::detail::game_held() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void torlune_pause() { kit::detail::want_pause(); }
EMSCRIPTEN_KEEPALIVE void torlune_work_ahead()
{
    do_waiting_work();
    kit::detail::work_ahead_while_held();
}
}

namespace kit::detail {

void work_ahead_after_frame(bool frame_shown)
{
    do_waiting_work();
    work_waiting = true;
    work_for_shown_frame = frame_shown;
    if (page_loop) emscripten_async_call(work_between_frames, nullptr, 0);
    else do_waiting_work();
}

}  // namespace kit::detail

namespace kit {

int run_frames(const std::function<void()>& frame)
{
    int message = 0;
    if (headless()) {
        while (detail::step_frame(frame, message)) {
        }
        return message;
    }
    page_loop = true;
    game_frame = [frame] {
        frame();
        ++frames_run;
    };
    // 0: on the browser's animation frames; true: this call never returns, so
    // the game object that called it lives on while the page runs.
    emscripten_set_main_loop(on_animation_frame, 0, true);
    return message;
}

}  // namespace kit
