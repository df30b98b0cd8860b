// The game's platform kit: window, frame pacing, pictures, text, sound, input.
// The game logic talks to the machine only through these calls; they run the
// same in a window and headless (offscreen surface, scripted input, recorded
// sound), which is what makes replays and pixel tests possible.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- constants the game passes -------------------------------------------
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

inline constexpr int DX_SCREEN_BACK = -2;
inline constexpr int DX_BLENDMODE_NOBLEND = 0;
inline constexpr int DX_BLENDMODE_ALPHA = 1;
inline constexpr int DX_PLAYTYPE_BACK = 1;  // once, in the background
inline constexpr int DX_PLAYTYPE_LOOP = 3;  // repeat from the loop position

// State of the first game pad, as the game reads it.
struct DINPUT_JOYSTATE {
    int X = 0, Y = 0, Z = 0;  // axes, -1000..1000
    int Rx = 0, Ry = 0, Rz = 0;
    int Slider[2] = {0, 0};
    int POV[4] = {-1, -1, -1, -1};   // hundredths of a degree clockwise from up; -1 centred
    unsigned char Buttons[32] = {};  // bit 7 set while down
};

// ---- window and frame -----------------------------------------------------
int SetGraphMode(int width, int height, int colour_bits, int refresh_rate);
int SetMainWindowText(const char* caption);
int SetWindowIconFile(const char* file);  // the window's icon; an unreadable file is logged
int ChangeWindowMode(int windowed);
int SetOutApplicationLogValidFlag(int enabled);
int DxLib_Init();  // -1 when no window (or offscreen screen) can be made
int DxLib_End();
int SetDrawScreen(int screen);
int SetUseDXArchiveFlag(int flag);
int SetDXArchiveExtension(const char* extension);
int SetDXArchiveKeyString(const char* key);
int SetUseZBuffer3D(int flag);
int SetWriteZBuffer3D(int flag);
int ProcessMessage();                    // 0 while running, -1 once closed or asked to stop
int ClearDrawScreen();                   // back screen to black
int ScreenFlip();                        // show the back screen; paces the loop at 60 per second
int GetNowCount(int use_rdtsc = FALSE);  // milliseconds of the system's monotonic clock

// ---- pictures ---------------------------------------------------------------
// Handles are positive; -1 means the file could not be read (logged). Every
// call given -1, 0 or an unknown handle does nothing.
int LoadGraph(const char* file, int not_use_3d = FALSE);
int LoadDivGraph(const char* file, int count, int across, int down, int cell_width, int cell_height, int* handles,
                 int not_use_3d = FALSE);
int DrawGraph(int x, int y, int handle, int transparent);
int DrawGraphF(float x, float y, int handle, int transparent);
int DrawTurnGraphF(float x, float y, int handle, int transparent);
int DrawExtendGraphF(float x1, float y1, float x2, float y2, int handle, int transparent);
int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int transparent, int turn = FALSE);
int DrawRotaGraphF(float x, float y, double scale, double angle, int handle, int transparent, int turn = FALSE);
int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent);
int DrawBox(int x1, int y1, int x2, int y2, unsigned int colour, int fill);
unsigned int GetColor(int red, int green, int blue);  // red << 16 | green << 8 | blue
int SetDrawBlendMode(int mode, int param);            // param clamped to 0..255
int SetDrawBright(int red, int green, int blue);

// ---- text -------------------------------------------------------------------
// Texts are UTF-8 and drawn as they stand: they are never used as a format.
int CreateFontToHandle(const char* face, int size, int thickness, int font_type = -1, int char_set = -1,
                       int edge_size = -1, int italic = FALSE, int handle = -1);
int GetDrawFormatStringWidthToHandle(int font, const char* text);
int DrawFormatStringToHandle(int x, int y, unsigned int colour, int font, const char* text);
int printfDx(const char* text);  // adds to the on-screen debug log

// ---- sound ------------------------------------------------------------------
int LoadSoundMem(const char* file, int buffers = 3, int union_handle = -1);
int PlaySoundMem(int handle, int play_type, int from_top = TRUE);
int StopSoundMem(int handle);
int SetLoopPosSoundMem(int loop_ms, int handle);

// ---- input ------------------------------------------------------------------
// DirectInput key numbering: Z 44, X 45, M 50, Up 200, Left 203, Right 205, Down 208.
int GetHitKeyStateAll(char* keys256);
int GetJoypadDirectInputState(int pad, DINPUT_JOYSTATE* state);

// ---- the kit's own services (not part of the game's calls) -----------------
namespace kit {

// The game's picture: always 640 x 480 pixels on the back screen, whatever the
// window's size (the kit scales it), so every position is given in these.
inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

// Must be called before DxLib_Init: render offscreen, never wait, take input
// from set_scripted_input, record sounds instead of playing them.
void set_headless(bool headless);
bool headless();

// Headless input for the following frames (until changed).
void set_scripted_input(const unsigned char keys[256], const DINPUT_JOYSTATE& pad);
// The game reads the scripted input in a window too (the runner replaying a
// script there) rather than the keyboard and pads; headless it always does.
void set_input_scripted(bool scripted);
bool input_scripted();

// Makes the next ProcessMessage report a quit.
void request_quit();

// Runs the game frame by frame until it stops, and returns the ProcessMessage
// value that stopped it. Each step reads the messages, calls `frame` to draw
// one frame, and shows it (ScreenFlip). On the desktop, and headless, the
// kit's own loop runs the steps, paced at 60 a second in a window; in a
// browser the page's animation frames run them, 60 per second of the page's
// clock whatever the display's rate, and the call does not return.
int run_frames(const std::function<void()>& frame);

// Called by ScreenFlip after the frame is complete and before it is shown:
// the headless runner reads state, dumps and takes screenshots here.
void set_frame_hook(std::function<void()> hook);

// ---- watching a replay --------------------------------------------------------
// The game's input comes from the replay (set_scripted_input with
// set_input_scripted) while the viewer's controls read the devices here: the
// keyboard (with a page's on-screen controls) and the first pad in a window,
// headless what set_viewer_script gave (how tests press the controls). The
// forms are GetHitKeyStateAll's and GetJoypadDirectInputState's.
void read_viewer_input(char keys256[256], DINPUT_JOYSTATE& pad);
void set_viewer_script(const unsigned char keys[256], const DINPUT_JOYSTATE& pad);
// The viewer's mouse (its left button) over the picture, in the game's pixels
// whatever the window's size; headless what set_viewer_pointer gave.
struct viewer_pointer {
    bool down = false;
    int x = -1, y = -1;
    bool operator==(const viewer_pointer&) const = default;
};
viewer_pointer read_viewer_pointer();
void set_viewer_pointer(const viewer_pointer& pointer);
// Runs one more frame of the game within the current step without drawing or
// showing it (a watched replay's fast speeds and seeking): its drawing leaves
// the back screen alone, and its frame hook and sound events go as any frame's.
void run_unshown_frame(const std::function<void()>& frame);
// While silenced, sounds started are not heard; a looping sound started
// meanwhile and not stopped plays from its start once the silence ends (the
// music of a scene a seek lands in). Silencing stops every sound playing.
void silence_sounds(bool silenced);
// Drawn over each frame as the window shows it (a replay's controls), after
// the frame hook: the back screen, the pictures taken and the next frame keep
// the game's own picture. Nothing is painted headless.
void set_overlay_painter(std::function<void()> paint);
// The page's part in replays (nothing on the desktop, which has no page): it
// asks for the run so far as a file's bytes to save it ("Save replay"),
// whether the run is whole (the ending has returned to the title), and hands
// in a replay file the player chose to watch, answered with the refusal in
// words, or "" when it plays.
struct page_replay_calls {
    std::function<std::string()> run_so_far;
    std::function<bool()> run_whole;
    std::function<std::string(const std::string& file)> watch;
    // The watched replay checked against its digests: "" until it has been played through once.
    std::function<std::string()> watch_report;
};
void set_page_replay_calls(page_replay_calls calls);
// Sound plays and stops during the current frame, as "play FILE" / "stop FILE"
// and the names the game passed; cleared after the frame hook.
const std::vector<std::string>& sound_events_this_frame();
// Just the files played this frame, in order.
std::vector<std::string> sounds_played_this_frame();

// The kinds of file the game reads, each with the most bytes one may hold.
enum class file_kind { picture, sound, music, font, stage, replay, script };
const char* file_kind_name(file_kind kind);
std::uint64_t file_kind_most_bytes(file_kind kind);

// Reads a whole file of that kind, the one path every file from outside takes:
// a regular file (not a folder, FIFO, device or socket), opened without
// waiting on it, no larger than its kind allows, read into memory that could
// be had. False with the reason otherwise ("is a folder", ...), for the
// caller to log beside the file's name.
bool read_file(const std::string& path, file_kind kind, std::vector<unsigned char>& bytes, std::string& reason);

// The kit's log (file loading failures, device problems...), one line each.
const std::vector<std::string>& log_lines();
void log(const std::string& line);
// The on-screen debug log filled by printfDx.
const std::vector<std::string>& debug_lines();
void clear_debug_lines();
// The debug log is drawn in the default face at this size, not bold; its
// messages are plain ASCII, which the font shipped with the game holds whole.
inline constexpr int debug_text_size = 16;
std::string debug_text_characters();  // the printable ASCII characters

// A font from this file rather than from the system's faces, as
// CreateFontToHandle makes them (bold from a thickness of 6); -1, logged, when
// it cannot be opened. The shipped font is checked against the full one so.
int create_font_from_file(const std::string& file, int size, int thickness);
// The file name of the font shipped beside the game where the system may have
// no Japanese face (Windows, the browser): only the characters the game draws.
inline constexpr const char* shipped_font_file = "torlune-text.ttf";

// The back screen as the player sees it (after the debug text), 0xRRGGBB.
std::uint32_t screen_pixel(int x, int y);
bool save_screen_png(const std::string& path);

// The pictures the game will draw soon, the soonest first (a cell stands for
// its whole sheet). After each frame is shown the kit decodes a slice of them
// and makes a slice drawable, so that a scene's first frame finds its pictures
// ready instead of stopping to decode them all; `now` readies them all at once
// (before the first frame).
// A picture dropped from the list lets go of what was decoded for it.
void prepare_pictures(const std::vector<int>& handles, bool now = false);

// The decoding of pictures since the last frame hook (for tests and the bench).
struct picture_decoding {
    int while_drawing = 0;                   // pictures decoded as they were drawn: not ready in time
    std::int64_t largest_while_drawing = 0;  // the largest of those, in pixels
    std::int64_t ahead = 0;                  // pixels decoded ahead
    std::int64_t formed_while_drawing = 0;   // pixels made drawable as they were drawn
    std::int64_t formed_ahead = 0;           // pixels made drawable ahead
};
picture_decoding picture_decoding_this_frame();

// Stops every play of every sound (tests start from silence).
void stop_all_sounds();

// Offline mix for tests: renders `frames` stereo 16-bit frames at 44100 Hz of
// whatever is playing into `out` (2 * frames samples), advancing playback; it
// waits for music still being decoded, so it hears every sample.
void mix_audio(std::int16_t* out, int frames);

// The rectangle the 640 x 480 picture takes in a window (or HiDPI drawable) of
// the given size: the largest whole multiple that fits, a smaller fit only in
// a window under 640 x 480, centred with black bars.
struct screen_rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const screen_rect&) const = default;
};
screen_rect letterbox(int window_width, int window_height);

// What a desktop offers a new window: its usable area in the screen's real
// pixels, how much the desktop enlarges its own drawing there (1.5 at 150 %
// display scaling), and the height of a title bar and frame at a scale of 1.
struct desktop_room {
    int usable_width = 0, usable_height = 0;
    double scale = 1.0;
    int title_bar = 64;
};

// The window's first size in real pixels: twice the game's in the desktop's
// own units, rounded down to a whole multiple of the game's pixels, else the
// largest whole multiple that fits with its scaled title bar, at least the
// game's own. So 150 % on a 1920 x 1080 screen gets 1280 x 960 real pixels.
struct window_size {
    int w = 0, h = 0;
    bool operator==(const window_size&) const = default;
};
window_size starting_window_size(const desktop_room& room);

// Whether the window fills the screen (F11 and Alt+Enter toggle it).
bool window_fullscreen();

// How the window shows its frames, chosen once when it opens: "renderer"
// (SDL's renderer on a GPU), "surface" (the window's own pixels, where the
// renderer would only be a software rasteriser) or "" without a window.
std::string window_present_path();
// Whether an OpenGL renderer name (GL_RENDERER) is a software rasteriser.
bool is_software_rasteriser(const std::string& renderer_name);

// DirectInput key code of an SDL scancode; 0 for keys without one.
int dik_from_scancode(int sdl_scancode);

// The pad record's hat value from the d-pad: hundredths of a degree clockwise
// from up, -1 when centred (opposite directions cancel).
int pov_from_dpad(bool up, bool right, bool down, bool left);

// An SDL axis value (-32768..32767) as the pad record's -1000..1000; a stick held fully
// left gives -1000 wherever its platform puts that end (a browser's at -32767).
int stick_from_axis(int sdl_axis);

// The first game controller as the pad record (any controller SDL has a
// mapping for); the empty record (zeros, every POV -1) when none is plugged in.
DINPUT_JOYSTATE read_game_controller();

}  // namespace kit
