// The player's pause: Esc or the pad's Start stops the game where it stands,
// shows the game's paused picture (its painter draws it over the last frame),
// and either goes on (Esc, Start) or ends the program as closing the window
// does (Q, Back). The game is not stepped meanwhile, and the key that resumes
// never reaches it.
#include "kit/core/pause.h"

#include <atomic>

#include "kit/kit_internal.h"
#include "kit/pause_painter.h"

namespace {

bool pause_wanted = false;
bool showing = false;          // between begin_pause and end_pause
bool start_held_back = false;  // the Start that resumed, until it is let go
// Asked by answer_pause (from anywhere), taken by the pause's next look; a pause
// that begins forgets answers given while none showed.
std::atomic<bool> go_on_asked{false}, quit_asked{false};
std::function<void()> painter;
SDL_Surface* picture = nullptr;  // what the window shows while paused

// The painter's drawing over the last frame the window showed, as a picture
// of its own. The back screen is that frame again afterwards, so that a later
// pause or repaint finds the frame and not a panel over it; the drawing
// settings are the game's again too.
SDL_Surface* paused_picture()
{
    using namespace kit::detail;
    SDL_Surface* last = screen_surface();
    if (!last) return nullptr;
    put_back_shown_frame();
    if (!painter) return SDL_ConvertSurfaceFormat(last, SDL_PIXELFORMAT_ARGB8888, 0);
    keep_shown_frame();
    const draw_state saved = current_draw_state();
    painter();
    SetDrawBlendMode(saved.blending ? DX_BLENDMODE_ALPHA : DX_BLENDMODE_NOBLEND, saved.alpha);
    SetDrawBright(saved.red, saved.green, saved.blue);
    SDL_RenderFlush(screen_renderer());
    SDL_Surface* painted = SDL_ConvertSurfaceFormat(last, SDL_PIXELFORMAT_ARGB8888, 0);
    put_back_shown_frame();
    return painted;
}

bool is_escape(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
}

bool is_pad_button(const SDL_Event& event, SDL_GameControllerButton button)
{
    return event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == button;
}

}  // namespace

namespace kit::detail {

bool take_pause_event(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERBUTTONUP && event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
        start_held_back = false;
    if (!is_escape(event) && !is_pad_button(event, SDL_CONTROLLER_BUTTON_START)) return false;
    pause_wanted = true;
    return true;
}

bool pause_wanted_now() { return pause_wanted; }

bool pause_showing() { return showing; }

SDL_Surface* paused_picture_shown() { return showing ? picture : nullptr; }

// A page hidden while already paused asks again: the pause that shows is that one.
void want_pause()
{
    if (!showing) pause_wanted = true;
}

bool start_button_held_back() { return start_held_back; }

void begin_pause()
{
    pause_wanted = false;
    go_on_asked = false;
    quit_asked = false;
    showing = true;
    picture = paused_picture();
    pause_audio(true);
    release_all_keys();
    if (picture) present_window(picture);
}

void answer_pause(pause_answer answer) { (answer == pause_answer::quit ? quit_asked : go_on_asked) = true; }

bool pause_goes_on(void (*dispatch)(const SDL_Event&))
{
    if (quit_asked.exchange(false)) kit::request_quit();
    if (go_on_asked.exchange(false)) return false;
    SDL_Event event;
    while (!quit_requested() && SDL_PollEvent(&event)) {
        if (is_escape(event)) return false;
        if (is_pad_button(event, SDL_CONTROLLER_BUTTON_START)) {
            start_held_back = true;
            return false;
        }
        if ((event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_q) ||
            is_pad_button(event, SDL_CONTROLLER_BUTTON_BACK)) {
            kit::request_quit();
        } else if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
            dispatch(event);  // closing, focus, full screen by the window manager, repaints
            if (event.type == SDL_WINDOWEVENT && picture) present_window(picture);
        }
    }
    return !quit_requested();
}

void end_pause()
{
    if (picture) SDL_FreeSurface(picture);
    picture = nullptr;
    showing = false;
    release_all_keys();
    pause_audio(false);
    restart_pacing();
}

void run_pause(void (*dispatch)(const SDL_Event&))
{
    begin_pause();
    while (pause_goes_on(dispatch)) SDL_Delay(20);
    end_pause();
}

}  // namespace kit::detail

void kit::set_pause_painter(std::function<void()> paint) { painter = std::move(paint); }
