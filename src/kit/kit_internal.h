// What the kit's own files share with each other; the game never includes it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "kit/kit.h"

namespace kit::detail {

using kit::screen_height;
using kit::screen_width;
inline constexpr int mix_rate = 44100;

// Handle numbers start apart per kind so a picture handle given to a sound
// call (or the reverse) is simply unknown.
inline constexpr int picture_handle_base = 1;
inline constexpr int sound_handle_base = 0x100000;
inline constexpr int font_handle_base = 0x200000;

// Settings made before DxLib_Init.
struct kit_settings {
    bool headless = false;
    bool windowed = true;
    bool log_to_file = false;
    std::string caption;
    std::string icon_file;
};
kit_settings& settings();
bool started();

// The desktop's side of the window, one file per platform (display_*.cpp).
// Set before SDL's video starts: where the desktop scales windows (Windows),
// the game declares it draws in real pixels, so nothing stretches its picture.
void prepare_display();
// What a new window may take on this display (see kit::starting_window_size).
desktop_room room_on_display(int display);
// Whether the window keeps the icon the executable carries (SDL gives the
// window class the exe's first icon), rather than a picture file's.
bool window_keeps_executable_icon();
// How the window opens: a desktop's can be resized and use every screen pixel;
// a page's canvas keeps the game's 640 x 480, which the page scales itself.
Uint32 window_flags();

// The back screen: an RGB888 surface drawn by SDL's software renderer, in the
// window and headless alike.
bool open_screen();
void close_screen();
SDL_Surface* screen_surface();
// The whole back screen black, as ClearDrawScreen makes it.
void clear_screen();
SDL_Renderer* screen_renderer();
// The frame the window shows is the back screen until a frame that may never be
// shown (a browser's made-up step, one using a file still on its way) is drawn
// over it; keep_shown_frame copies it aside first. The notes say whether each
// finished frame was shown, and put_back_shown_frame makes the back screen the
// shown frame again, for the paused picture and for repaints.
void keep_shown_frame();
void note_frame_shown(bool shown);
void put_back_shown_frame();

// Upright scaled pictures reaching off the screen are copied only around the
// screen, to the same pixels (see drawing.cpp); off hands them to SDL whole, as a
// test's reference.
void cut_scaled_copies(bool on);
// Pictures placed upright and unscaled, untinted, either opaque or faded
// (blending at an opacity below 255), are put on the back screen by the kit's
// own loops, to the same pixels as SDL's blitters give and several times sooner
// in a page; off leaves them to SDL, as a test's reference.
void draw_placements_ourselves(bool on);

// What SetDrawBlendMode and SetDrawBright left for the following drawings.
struct draw_state {
    bool blending = false;
    int alpha = 255;
    Uint8 red = 255, green = 255, blue = 255;
};
const draw_state& current_draw_state();
void reset_draw_state();
// Opacity the next drawing uses: 255 unless alpha blending is on.
Uint8 effective_alpha();
// One channel of a drawing colour dimmed by SetDrawBright's value for it.
inline Uint8 tint(unsigned int channel, Uint8 bright) { return Uint8((channel & 0xff) * bright / 255); }

void release_pictures();

bool start_text();
void release_text();
void forget_unused_text();  // once per frame: drops cached strings not drawn lately
void draw_debug_overlay();
void forget_overlay_font();  // its handle dies with the other fonts

// The window (not in headless mode).
bool open_window();
void close_window();
void present_window(SDL_Surface* screen);
bool window_paused();
void handle_window_event(const SDL_Event& event);
void toggle_fullscreen();

// How the window shows frames: TORLUNE_PRESENT=surface or =renderer forces a
// way (for tests and odd drivers); otherwise the kit chooses once at start.
enum class present_wish { best, surface, renderer };
present_wish wished_present_path();
// Why this platform shows frames without SDL's renderer, or "" where the renderer may pay off.
std::string why_no_renderer();
// Copies the back screen into the window's own surface, scaled and centred;
// `whole_window` also repaints the bars. False when the window has no surface.
bool show_on_window_surface(SDL_Window* window, SDL_Surface* screen, bool whole_window);
void forget_window_surface();
// Puts the back screen (or the paused picture) on the page's canvas in one copy,
// where there is a page and its canvas is the picture's size; false where the
// window's surface must do.
bool show_on_page_canvas(const SDL_Surface* screen);

// One step of the game's loop: messages, `frame`, the flip; false (with the
// ProcessMessage value) once the game is to stop. kit::run_frames calls it.
bool step_frame(const std::function<void()>& frame, int& message);
// The work a shown frame leaves for the time before the next (pictures decoded
// and formed ahead). On the desktop the frame is on screen by then and the work
// runs at once; in a page the frame reaches the screen only once the animation
// frame returns, so the work runs as a task of its own just after, and at the
// latest before the next step begins.
void work_ahead_after_frame(bool frame_shown);
// Whether the next finished frames reach the window. A browser's loop that
// makes up several steps at one animation frame shows only the last of them:
// the page could not show the others, and drawing each costs the frame's time.
void show_finished_frames(bool shown);
bool finished_frames_shown();
// While the game draws a step the window will not show (from its
// ProcessMessage to its ScreenFlip), the drawings do all they would to the kit
// (pictures made drawable, strings laid out) but leave the back screen alone:
// it keeps the frame the window shows, and the step costs no drawing.
bool drawing_skipped();

// Holding the game still (the player's pause, a window in the background):
// hold_game waits it out on the desktop and returns false; in a browser it
// looks once and returns whether the game stands still this frame.
bool hold_game(void (*dispatch)(const SDL_Event&));
bool game_held();
void leave_for_background();
void back_from_background();

// Frame pacing at 60 per second (the desktop's; a page's frames never wait).
void start_pacing();
void restart_pacing();
void wait_for_next_frame();
// The desktop's sixty frames a second: each frame's deadline counted from one
// base, so rounding never drifts; a frame a little late goes at once and the
// schedule stands, one far behind starts the schedule afresh from now.
struct frame_schedule {
    Uint64 ticks_per_second = 1;
    Uint64 base = 0;
    Uint64 frame = 0;
    // The next frame's deadline, for a frame ready at `now` (now itself when late).
    Uint64 next_deadline(Uint64 now);
};

// Measurements asked for from outside the game (kit/measure): read once at
// start; the frame loop calls only those that were asked for.
struct frame_measures {
    void (*frame_paced)() = nullptr;  // a paced frame was let through
    void (*frame_shown)() = nullptr;  // a finished frame was shown
};
const frame_measures& measures();
void start_measures(bool windowed);

// Sound.
void start_audio(bool open_device);
void stop_audio();
void pause_audio(bool paused);
void release_sounds();
void clear_sound_events();
void drain_decoder_messages();  // logs what went wrong decoding music (and feeds it where no thread can)

// Input.
void handle_key_event(const SDL_KeyboardEvent& event);
// F11 (down or up) and Alt+Enter (down) belong to the window, not to the game.
bool is_window_key(const SDL_KeyboardEvent& event);
void release_all_keys();
// A mouse button or motion over the window, for kit::read_viewer_pointer.
void handle_pointer_event(const SDL_Event& event);
// A key held by an on-screen control (a page's touch controls), merged with the
// keyboard's; release_all_keys leaves these to the controls' owner.
void hold_key_from_control(int dik, bool down);
void start_game_controllers();
void close_game_controller();
// The SDL axis value of a stick held fully left on this platform.
int axis_full_left();

// Ctrl+C or a polite kill (SIGINT / SIGTERM; a console's Ctrl+C or closing on
// Windows) ask the game to stop at its next ProcessMessage.
void install_stop_signals();
void remove_stop_signals();
bool stop_signal_received();
int stop_signal_count();
void count_stop_signal();
void reset_stop_signals();
bool quit_requested();
void clear_quit_request();

// The windowed game's log file (in the player's own folders), or empty.
std::filesystem::path log_file_path();

// Where the C library allows it, large blocks return to the system when freed.
void release_large_blocks_at_once();

// True where the system can tell that no screen is reachable (no display server).
bool no_display();
// False where the program has one thread only (a page): the game's thread then does the work itself.
bool threads_available();

// The calling thread's CPU time since it began.
struct clock_reading {
    long long seconds = 0;
    long nanoseconds = 0;
};
clock_reading thread_cpu_time();

// Turns the game's Windows-style names ("media\se\x.wav") into paths here.
std::string local_path(const char* file);

}  // namespace kit::detail
