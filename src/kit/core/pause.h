// The player's pause (Esc or the pad's Start), which the headless kit never sees.
#pragma once

#include <SDL.h>

namespace kit::detail {

// True when the event asks for the pause; the game does not see it then.
bool take_pause_event(const SDL_Event& event);
bool pause_wanted_now();
// Asks for the pause from outside the events (a page hidden or left).
void want_pause();
// The pause in three parts, so a loop that must not block (a browser's) can
// hold it frame by frame: begin_pause shows the paused picture and silences
// the game; pause_goes_on takes the events waiting (others go to `dispatch`)
// and says whether the pause still holds; end_pause gives the game back.
void begin_pause();
bool pause_goes_on(void (*dispatch)(const SDL_Event&));
void end_pause();
// Between begin_pause and end_pause.
bool pause_showing();
// What the window shows meanwhile (ARGB8888), or nullptr.
SDL_Surface* paused_picture_shown();
// The three in one: shows the paused picture until the player goes on or quits.
void run_pause(void (*dispatch)(const SDL_Event&));
// The pad's Start that ended a pause reads as up until it is let go.
bool start_button_held_back();
// The paused panel answered from outside the events (a page's touch controls),
// as Esc or Q would; an answer given while no pause shows is forgotten.
enum class pause_answer { go_on, quit };
void answer_pause(pause_answer answer);

}  // namespace kit::detail
