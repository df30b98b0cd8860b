// Starting and ending the kit, and the settings the game makes before it starts.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "kit/kit_internal.h"
#include "kit/platform/font_lookup.h"

namespace {

kit::detail::kit_settings kit_settings_now;
bool kit_started = false;
// Flags are added only once their start succeeded, so a failed start stops no more than it began.
Uint32 subsystems = 0;  // what DxLib_Init started, for DxLib_End to stop

bool start_sdl(Uint32 flags)
{
    if (SDL_InitSubSystem(flags) != 0) return false;
    subsystems |= flags;
    return true;
}

// Works from any step of DxLib_Init because kit_started is already set there; otherwise DxLib_End
// would return at once and leave the earlier steps standing.
int fail_start(const std::string& reason)
{
    kit::log(reason);
    DxLib_End();
    return -1;
}

}  // namespace

namespace kit::detail {

kit_settings& settings() { return kit_settings_now; }
bool started() { return kit_started; }

// A null name gives an empty path, and backslashes become slashes: "a\b.png" turns into "a/b.png".
std::string local_path(const char* file)
{
    std::string path = file ? file : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace kit::detail

namespace kit {

void set_headless(bool headless) { kit_settings_now.headless = headless; }
bool headless() { return kit_settings_now.headless; }

}  // namespace kit

// Nothing is resized: any size but the kit's own fixed screen is refused with -1.
int SetGraphMode(int width, int height, int, int)
{
    return width == kit::detail::screen_width && height == kit::detail::screen_height ? 0 : -1;
}

int SetMainWindowText(const char* caption)
{
    kit_settings_now.caption = caption ? caption : "";
    return 0;
}

int SetWindowIconFile(const char* file)
{
    kit_settings_now.icon_file = file ? file : "";
    return 0;
}

int ChangeWindowMode(int windowed)
{
    kit_settings_now.windowed = windowed != FALSE;
    return 0;
}

int DxLib_Init()
{
    using namespace kit::detail;
    // A second call while running succeeds without starting anything twice.
    if (kit_started) return 0;
    kit_started = true;
    release_large_blocks_at_once();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    install_stop_signals();
    // A quit left from an earlier run would make the first ProcessMessage return -1.
    clear_quit_request();
    reset_draw_state();
    // Here this means not headless; the setting ChangeWindowMode makes is a separate one.
    const bool windowed = !kit_settings_now.headless;
    if (windowed && no_display()) return fail_start("no display found: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (windowed && !start_sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS))
        return fail_start(std::string("cannot open the game window: ") + SDL_GetError());
    if (!open_screen()) return fail_start(std::string("cannot make the back screen: ") + SDL_GetError());
    if (windowed && !open_window()) return fail_start(std::string("cannot open the game window: ") + SDL_GetError());
    start_measures(windowed);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    start_text();
    start_audio(windowed);
    if (windowed) start_game_controllers();
    return 0;
}

// Also runs after a start that failed halfway, so each release here has to cope with a part that
// never started. The window and screen close after the sounds, text and pictures are released, and
// SDL's subsystems stop after that.
int DxLib_End()
{
    using namespace kit::detail;
    if (!kit_started) return 0;
    release_sounds();
    stop_audio();
    release_text();
    finish_font_lookup();  // otherwise part of fontconfig's set-up is lost at exit
    release_pictures();
    close_game_controller();
    close_window();
    close_screen();
    IMG_Quit();
    if (subsystems) SDL_QuitSubSystem(subsystems);
    subsystems = 0;
    remove_stop_signals();
    // Cleared last, so started() stays true during the releases; afterwards DxLib_Init can start
    // the kit anew.
    kit_started = false;
    return 0;
}

// The game reads plain files and has no 3D: these settings change nothing.
int SetDrawScreen(int screen) { return screen == DX_SCREEN_BACK ? 0 : -1; }
int SetUseDXArchiveFlag(int) { return 0; }
int SetDXArchiveExtension(const char*) { return 0; }
int SetDXArchiveKeyString(const char*) { return 0; }
int SetUseZBuffer3D(int) { return 0; }
int SetWriteZBuffer3D(int) { return 0; }
