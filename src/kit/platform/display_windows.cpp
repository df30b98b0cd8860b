// The desktop on Windows, always there to open the window on. The game is
// per-monitor DPI aware (its manifest says so too), so at 125, 150 or 200 %
// display scaling Windows does not stretch the window's bitmap; the window is
// sized in real pixels from the display's scale, and the kit's whole-multiple
// letterbox keeps every pixel sharp.
#include <windows.h>

#include "kit/kit_internal.h"

namespace {

constexpr float unscaled_dpi = 96.0f;  // 100 % on Windows
// Windows 10 and 11: a 31-pixel caption with its top border at 100 %; the
// side and bottom frames are invisible and may lie over the taskbar.
constexpr int title_bar_at_100_percent = 32;
constexpr int game_icon_resource = 1;  // packaging/windows/torlune.rc.in

}  // namespace

namespace kit::detail {

bool no_display() { return false; }  // a Windows session always has its desktop

void prepare_display()
{
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");  // window sizes in real pixels
}

desktop_room room_on_display(int display)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{};
    float dpi = 0;
    const bool known = SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi > 0;
    return desktop_room{usable.w, usable.h, known ? dpi / unscaled_dpi : 1.0, title_bar_at_100_percent};
}

bool window_keeps_executable_icon()
{
    return FindResource(nullptr, MAKEINTRESOURCE(game_icon_resource), RT_GROUP_ICON) != nullptr;
}

Uint32 window_flags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }

}  // namespace kit::detail
