// The game window: it shows the back screen scaled with sharp pixels and black
// bars, toggles borderless full screen, and pauses the game while minimised
// or in the background. None of this changes what the game sees.
#include <SDL_image.h>

#include <cmath>

#include "kit/kit_internal.h"
#include "kit/video/picture_headers.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* picture = nullptr;
bool minimised = false;
bool focused = true;  // a desktop without a window manager never sends focus

// The picture the desktop shows for the window in its title bar and task list
// (on Windows the exe's own icon, in every size the taskbar asks for).
void show_icon()
{
    const std::string& file = kit::detail::settings().icon_file;
    if (file.empty() || kit::detail::window_keeps_executable_icon()) return;
    std::string error;
    SDL_Surface* icon = kit::detail::read_picture_whole(file, error);
    if (!icon) {
        kit::log("cannot read the window icon " + file + ": " + error);
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool display_runs_at_60_hz()
{
    SDL_DisplayMode mode;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate == 60;
}

// Twice the game's size where the desktop has room for it, in whole multiples of real pixels.
void starting_size(int& w, int& h)
{
    const kit::desktop_room room = kit::detail::room_on_display(0);
    const kit::window_size size = kit::starting_window_size(room);
    kit::log("the window opens at " + std::to_string(size.w) + " x " + std::to_string(size.h) + " on a desktop of " +
             std::to_string(room.usable_width) + " x " + std::to_string(room.usable_height) + " at " +
             std::to_string(std::lround(room.scale * 100)) + " %");
    w = size.w;
    h = size.h;
}

SDL_Renderer* make_renderer(bool vsync)
{
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* made = SDL_CreateRenderer(window, -1, flags);
    return made ? made : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// What draws for an OpenGL renderer (whose context is current once it is made).
std::string gl_renderer_name()
{
    using get_string = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    auto get = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(gl_renderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Why SDL's renderer is not worth it here, or "" when it runs on a GPU.
std::string software_reason(SDL_Renderer* made)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(made, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))
        return "no accelerated renderer";
    const std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return "";
    const std::string drawer = gl_renderer_name();
    return kit::is_software_rasteriser(drawer) ? "OpenGL is the software rasteriser " + drawer : "";
}

// The renderer where a GPU draws; nullptr (with the reason) where the window's surface does better.
SDL_Renderer* renderer_worth_using(bool vsync, std::string& reason)
{
    using kit::detail::present_wish;
    const present_wish wish = kit::detail::wished_present_path();
    if (wish == present_wish::renderer) return make_renderer(vsync);
    if (wish == present_wish::surface) {
        reason = "asked for by TORLUNE_PRESENT";
        return nullptr;
    }
    reason = kit::detail::why_no_renderer();
    if (!reason.empty()) return nullptr;
    SDL_Renderer* made =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!made) {
        reason = "no accelerated renderer";
        return nullptr;
    }
    reason = software_reason(made);
    if (reason.empty()) return made;
    SDL_DestroyRenderer(made);
    return nullptr;
}

void show(SDL_Surface* screen, bool paced, bool whole_window)
{
    if (!renderer) {
        if (paced) kit::detail::wait_for_next_frame();
        if (!kit::detail::show_on_page_canvas(screen))
            kit::detail::show_on_window_surface(window, screen, whole_window);
        return;
    }
    SDL_UpdateTexture(picture, nullptr, screen->pixels, screen->pitch);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);  // the drawable: HiDPI pixels
    kit::screen_rect place = kit::letterbox(w, h);
    SDL_Rect target{place.x, place.y, place.w, place.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, &target);
    if (paced) kit::detail::wait_for_next_frame();
    SDL_RenderPresent(renderer);
}

}  // namespace

namespace kit::detail {

bool open_window()
{
    int w = 0, h = 0;
    starting_size(w, h);
    Uint32 flags = window_flags();
    if (!settings().windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(settings().caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return false;
    show_icon();
    const bool vsync = display_runs_at_60_hz();
    std::string reason;
    renderer = renderer_worth_using(vsync, reason);
    if (renderer) {
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screen_width,
                                    screen_height);
        if (!picture) {
            close_window();
            return false;
        }
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        kit::log(std::string("the window shows its frames through SDL's ") + (info.name ? info.name : "") +
                 " renderer");
    } else {
        // SDL would otherwise put the window's surface on an OpenGL texture again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        forget_window_surface();
        if (!SDL_GetWindowSurface(window)) {
            close_window();
            return false;
        }
        kit::log("the window shows its frames through its own surface (" + reason + ")");
    }
    minimised = false;
    focused = true;
    start_pacing();
    return true;
}

void close_window()
{
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    picture = nullptr;
    renderer = nullptr;
    window = nullptr;
    forget_window_surface();
}

void present_window(SDL_Surface* screen)
{
    if (window && screen) show(screen, true, false);
}

bool window_paused() { return window && (minimised || !focused); }

void handle_window_event(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused = false;
        release_all_keys();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Paused games still repaint their last frame when uncovered or resized.
        if (!window || !screen_surface()) break;
        put_back_shown_frame();
        show(screen_surface(), false, true);
        break;
    default: break;
    }
}

void toggle_fullscreen()
{
    if (!window) return;
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace kit::detail

namespace kit {

bool window_fullscreen() { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP); }

std::string window_present_path() { return !window ? "" : renderer ? "renderer" : "surface"; }

}  // namespace kit
