// The frame: messages, clearing, and the flip that shows a finished frame.
#include <chrono>

#include "kit/core/media_waiting.h"
#include "kit/core/pause.h"
#include "kit/kit_internal.h"
#include "kit/video/pictures.h"

namespace {

std::function<void()> frame_hook;
std::function<void()> overlay_painter;
SDL_Surface* under_overlay = nullptr;  // the game's own picture while the overlay is shown over it

// The overlay painted over the back screen for the window alone, then taken off again.
void present_with_overlay()
{
    using namespace kit::detail;
    SDL_Surface* screen = screen_surface();
    if (!overlay_painter || !screen) {
        present_window(screen);
        return;
    }
    if (!under_overlay)
        under_overlay = SDL_CreateRGBSurfaceWithFormat(0, screen->w, screen->h, 32, screen->format->format);
    if (!under_overlay) {
        present_window(screen);
        return;
    }
    SDL_RenderFlush(screen_renderer());
    SDL_BlitSurface(screen, nullptr, under_overlay, nullptr);
    const draw_state saved = current_draw_state();
    overlay_painter();
    SetDrawBlendMode(saved.blending ? DX_BLENDMODE_ALPHA : DX_BLENDMODE_NOBLEND, saved.alpha);
    SetDrawBright(saved.red, saved.green, saved.blue);
    SDL_RenderFlush(screen_renderer());
    present_window(screen);
    SDL_BlitSurface(under_overlay, nullptr, screen, nullptr);
}

bool is_fullscreen_toggle(const SDL_KeyboardEvent& key)
{
    return key.type == SDL_KEYDOWN && !key.repeat && kit::detail::is_window_key(key);
}

void dispatch(const SDL_Event& event)
{
    using namespace kit::detail;
    if (take_pause_event(event)) return;
    switch (event.type) {
    case SDL_QUIT: kit::request_quit(); break;
    case SDL_WINDOWEVENT: handle_window_event(event); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: handle_pointer_event(event); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (is_fullscreen_toggle(event.key)) toggle_fullscreen();
        handle_key_event(event.key);
        break;
    default: break;
    }
}

bool held = false;           // the game stands still this frame (a browser's pause or hidden page, files on their way)
bool reaches_window = true;  // finished frames go to the window (a browser's made-up steps do not)
bool skipping = false;       // the frame being drawn leaves the back screen alone

// The finished frame goes to the frame hook and the window; its sounds are then heard.
void show_frame()
{
    using namespace kit::detail;
    if (frame_hook) frame_hook();
    if (!settings().headless && reaches_window) present_with_overlay();
    if (!skipping) note_frame_shown(reaches_window);
    if (measures().frame_shown) measures().frame_shown();
    clear_sound_events();
}

}  // namespace

namespace kit::detail {

bool game_held() { return held; }

void show_finished_frames(bool shown) { reaches_window = shown; }

bool finished_frames_shown() { return reaches_window; }

bool drawing_skipped() { return skipping; }

// A minimised or background game stands still, music included, until it is back.
void leave_for_background()
{
    pause_audio(true);
    release_all_keys();
}

void back_from_background()
{
    pause_audio(false);
    restart_pacing();
}

}  // namespace kit::detail

namespace kit {

void set_frame_hook(std::function<void()> hook) { frame_hook = std::move(hook); }

void set_overlay_painter(std::function<void()> paint)
{
    overlay_painter = std::move(paint);
    if (!overlay_painter && under_overlay) SDL_FreeSurface(under_overlay);
    if (!overlay_painter) under_overlay = nullptr;
}

void run_unshown_frame(const std::function<void()>& frame)
{
    using namespace kit::detail;
    const bool shown_before = reaches_window;
    reaches_window = false;
    skipping = true;
    frame();
    ScreenFlip();
    reaches_window = shown_before;
    skipping = false;
}

}  // namespace kit

int ProcessMessage()
{
    using namespace kit::detail;
    if (!started()) return -1;
    bool window_holds = false;
    if (!settings().headless) {
        // While the paused picture shows, the pause takes the events itself.
        SDL_Event event;
        while (!pause_showing() && SDL_PollEvent(&event)) dispatch(event);
        window_holds = hold_game(dispatch);
    }
    const bool media_holds = wait_for_media();
    held = window_holds || media_holds;
    // A frame that may never reach the window must not take the place of the one it shows
    // (one the window will not show is not drawn at all).
    if (!held && reaches_window && (pictures_pending() || sounds_pending())) keep_shown_frame();
    skipping = !held && !reaches_window;
    drain_decoder_messages();
    return quit_requested() ? -1 : 0;
}

int ClearDrawScreen()
{
    SDL_Renderer* renderer = kit::detail::screen_renderer();
    if (!renderer) return -1;
    if (kit::detail::drawing_skipped()) return 0;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    kit::detail::clear_screen();
    return 0;
}

int ScreenFlip()
{
    using namespace kit::detail;
    SDL_Renderer* renderer = screen_renderer();
    if (!renderer) return -1;
    draw_debug_overlay();
    SDL_RenderFlush(renderer);
    // A frame that drew or played a file still on its way is never shown: the
    // window keeps its last picture and the frame's sounds are told with the next.
    if (hold_frame_for_media()) {
        if (!drawing_skipped()) note_frame_shown(false);
    } else show_frame();
    skipping = false;
    forget_unused_text();
    forget_unused_pictures();
    work_ahead_after_frame(reaches_window);
    return 0;
}

// The system's monotonic clock, which ran long before the game began: a count
// from the kit's own start would make the start-up seed the same every launch.
int GetNowCount(int)
{
    auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<int>(milliseconds & 0x7fffffff);
}
