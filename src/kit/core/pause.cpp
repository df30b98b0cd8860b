// The player's pause: Esc or the pad's Start stops the game where it stands,
// shows its last picture dimmed under a small panel, and either goes on (Esc,
// Start) or ends the program as closing the window does (Q, Back). The game
// is not stepped meanwhile, and the key that resumes never reaches it.
#include <SDL_ttf.h>

#include "kit/core/pause.h"
#include "kit/kit_internal.h"
#include "kit/platform/font_lookup.h"

namespace {

bool pause_wanted = false;
bool start_held_back = false;  // the Start that resumed, until it is let go

constexpr const char* panel_lines[] = {"一時停止 / Paused", "Esc: resume · Q: quit", "Pad: Start resumes · Back quits"};
constexpr int panel_width = 360, panel_height = 112;

void write_line(SDL_Surface* target, TTF_Font* font, const char* text, int centre_x, int top, SDL_Color colour)
{
    SDL_Surface* line = font ? TTF_RenderUTF8_Blended(font, text, colour) : nullptr;
    if (!line) return;
    SDL_Rect place{centre_x - line->w / 2, top, line->w, line->h};
    SDL_BlitSurface(line, nullptr, target, &place);
    SDL_FreeSurface(line);
}

// The last picture at half its light, the panel in the middle.
SDL_Surface* paused_picture(SDL_Surface* last)
{
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(last, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!picture) return nullptr;
    SDL_Surface* shade = SDL_CreateRGBSurfaceWithFormat(0, picture->w, picture->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shade) {
        SDL_FillRect(shade, nullptr, SDL_MapRGBA(shade->format, 0, 0, 0, 128));
        SDL_SetSurfaceBlendMode(shade, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(shade, nullptr, picture, nullptr);
        SDL_FreeSurface(shade);
    }
    SDL_Rect edge{(picture->w - panel_width) / 2, (picture->h - panel_height) / 2, panel_width, panel_height};
    SDL_FillRect(picture, &edge, SDL_MapRGB(picture->format, 0xb8, 0xe2, 0xef));
    SDL_Rect inside{edge.x + 3, edge.y + 3, edge.w - 6, edge.h - 6};
    SDL_FillRect(picture, &inside, SDL_MapRGB(picture->format, 0x14, 0x18, 0x32));
    std::string face = kit::detail::find_font_file(nullptr);
    TTF_Font* big = face.empty() ? nullptr : TTF_OpenFont(face.c_str(), 24);
    TTF_Font* small = face.empty() ? nullptr : TTF_OpenFont(face.c_str(), 16);
    if (!big || !small) kit::log("the pause panel has no font for its words");
    const int centre = picture->w / 2;
    write_line(picture, big, panel_lines[0], centre, edge.y + 14, {0xf3, 0xef, 0xe2, 255});
    write_line(picture, small, panel_lines[1], centre, edge.y + 52, {0xb8, 0xe2, 0xef, 255});
    write_line(picture, small, panel_lines[2], centre, edge.y + 78, {0xb8, 0xe2, 0xef, 255});
    if (big) TTF_CloseFont(big);
    if (small) TTF_CloseFont(small);
    return picture;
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

bool start_button_held_back() { return start_held_back; }

void run_pause(void (*dispatch)(const SDL_Event&))
{
    pause_wanted = false;
    SDL_Surface* last = screen_surface();
    SDL_Surface* picture = last ? paused_picture(last) : nullptr;
    pause_audio(true);
    release_all_keys();
    if (picture) present_window(picture);
    bool paused = true;
    while (paused && !quit_requested()) {
        SDL_Event event;
        while (paused && SDL_PollEvent(&event)) {
            if (is_escape(event)) {
                paused = false;
            } else if (is_pad_button(event, SDL_CONTROLLER_BUTTON_START)) {
                paused = false;
                start_held_back = true;
            } else if ((event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_q) ||
                       is_pad_button(event, SDL_CONTROLLER_BUTTON_BACK)) {
                kit::request_quit();
            } else if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
                dispatch(event);  // closing, focus, full screen by the window manager, repaints
                if (event.type == SDL_WINDOWEVENT && picture) present_window(picture);
            }
        }
        if (paused && !quit_requested()) SDL_Delay(20);
    }
    if (picture) SDL_FreeSurface(picture);
    release_all_keys();
    pause_audio(false);
    restart_pacing();
}

}  // namespace kit::detail
