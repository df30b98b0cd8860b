// Fonts and strings. A string is rasterised once and kept as a white texture
// (tinted when drawn) until it has not been drawn for a while: rasterising
// costs up to a millisecond, a cached draw is a blit.
#include <SDL_ttf.h>

#include <map>
#include <memory>

#include "kit/platform/file_open.h"
#include "kit/platform/font_lookup.h"

namespace {

using namespace kit::detail;

// A requested thickness of 6 or more gives the bold style, anything less the regular one.
constexpr int bold_thickness = 6;
constexpr int default_size = 16;
constexpr Uint64 keep_unused_frames = 300;
constexpr std::size_t most_cached = 512;

struct font {
    TTF_Font* ttf = nullptr;
    ~font()
    {
        if (ttf) TTF_CloseFont(ttf);
    }
};

// A plain record that does not free its texture: an entry has to leave the cache through forget(),
// or the texture leaks.
struct rendered_text {
    SDL_Texture* texture = nullptr;  // nullptr for a text with nothing to draw
    int width = 0, height = 0;
    Uint64 last_drawn = 0;
};

std::vector<std::unique_ptr<font>> fonts;
// Keyed by font handle and text. Colour is left out because it is applied at draw time, so one
// entry serves every colour.
std::map<std::pair<int, std::string>, rendered_text> cache;
Uint64 frame_number = 0;
bool ttf_started = false;

// Fonts are only appended until release_text clears them all, so an index stays good for that
// long.
TTF_Font* font_of(int handle)
{
    long index = long(handle) - font_handle_base;
    if (handle <= 0 || index < 0 || index >= long(fonts.size())) return nullptr;
    return fonts[std::size_t(index)]->ttf;
}

// A failure gives an empty result that is cached like any other, so a text that cannot be
// rasterised is not tried again each frame.
rendered_text render(TTF_Font* ttf, const std::string& text)
{
    rendered_text result;
    if (text.empty()) return result;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return result;
    result.texture = SDL_CreateTextureFromSurface(screen_renderer(), surface);
    result.width = surface->w;
    result.height = surface->h;
    SDL_FreeSurface(surface);
    if (result.texture) SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    return result;
}

// The cached drawing of a text, made on first use; nullptr for an unknown font.
const rendered_text* rendered(int handle, const char* text)
{
    TTF_Font* ttf = font_of(handle);
    if (!ttf || !text || !screen_renderer()) return nullptr;
    auto key = std::make_pair(handle, std::string(text));
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, render(ttf, key.second)).first;
    // Measuring a text stamps it too, so a width query keeps its entry alive just as a draw does.
    found->second.last_drawn = frame_number;
    return &found->second;
}

void forget(std::map<std::pair<int, std::string>, rendered_text>::iterator entry)
{
    if (entry->second.texture) SDL_DestroyTexture(entry->second.texture);
    cache.erase(entry);
}

}  // namespace

namespace kit::detail {

bool start_text()
{
    if (!ttf_started && TTF_Init() != 0) {
        kit::log(std::string("cannot start the text renderer: ") + TTF_GetError());
        return false;
    }
    ttf_started = true;
    return true;
}

// Has to run while the screen renderer still exists, because destroying a renderer destroys its
// textures and the cache would then hold dead pointers.
void release_text()
{
    while (!cache.empty()) forget(cache.begin());
    // Fonts must be closed before TTF_Quit shuts the library down.
    fonts.clear();
    forget_overlay_font();
    if (ttf_started) TTF_Quit();
    ttf_started = false;
}

void forget_unused_text()
{
    ++frame_number;
    // Above 512 entries the cache is swept on every call instead of every 60th.
    const bool crowded = cache.size() > most_cached;
    if (frame_number % 60 != 0 && !crowded) return;
    for (auto entry = cache.begin(); entry != cache.end();) {
        // Taken first, since forget() erases the entry and invalidates its iterator.
        auto next = std::next(entry);
        // A text last drawn at frame 100 turns stale after 400 and goes in the sweep at 420. When
        // crowded, a text last stamped at 100 survives the sweep at 101 and goes at 102.
        bool stale = entry->second.last_drawn + (crowded ? 1 : keep_unused_frames) < frame_number;
        if (stale) forget(entry);
        entry = next;
    }
}

}  // namespace kit::detail

namespace kit {

int create_font_from_file(const std::string& file, int size, int thickness)
{
    if (!ttf_started) return -1;
    std::string reason;
    std::uint64_t bytes = 0;
    std::FILE* opened = detail::open_file(file, file_kind::font, bytes, reason);
    SDL_RWops* stream = opened ? SDL_RWFromFP(opened, SDL_TRUE) : nullptr;
    if (opened && !stream) std::fclose(opened);
    TTF_Font* ttf = stream ? TTF_OpenFontRW(stream, 1, size > 0 ? size : default_size) : nullptr;
    if (!ttf) {
        kit::log("cannot open font " + file + ": " + (opened ? TTF_GetError() : reason.c_str()));
        return -1;
    }
    if (thickness >= bold_thickness) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
    fonts.push_back(std::make_unique<font>());
    fonts.back()->ttf = ttf;
    return font_handle_base + static_cast<int>(fonts.size()) - 1;
}

}  // namespace kit

int CreateFontToHandle(const char* face, int size, int thickness, int, int, int, int, int)
{
    if (!ttf_started) return -1;
    std::string file = find_font_file(face);
    std::string name = face && *face ? face : "the default Japanese face";
    if (file.empty()) {
        kit::log("cannot find a font for " + name);
        return -1;
    }
    return kit::create_font_from_file(file, size, thickness);
}

// Rasterises the text on first use, so a draw that follows finds it cached. An unknown font gives
// width 0.
int GetDrawFormatStringWidthToHandle(int font, const char* text)
{
    const rendered_text* drawn = rendered(font, text);
    return drawn ? drawn->width : 0;
}

int DrawFormatStringToHandle(int x, int y, unsigned int colour, int font, const char* text)
{
    const rendered_text* drawn = rendered(font, text);
    if (!drawn) return -1;
    Uint8 alpha = effective_alpha();
    if (!drawn->texture || alpha == 0) return 0;
    const draw_state& s = current_draw_state();
    // Set on each draw, because the white texture is shared and still carries the tint and alpha
    // of its previous draw.
    SDL_SetTextureColorMod(drawn->texture, tint(colour >> 16, s.red), tint(colour >> 8, s.green), tint(colour, s.blue));
    SDL_SetTextureAlphaMod(drawn->texture, alpha);
    SDL_Rect target{x, y, drawn->width, drawn->height};
    // By now the text is cached and stamped, so skipped frames do not let it go stale.
    if (drawing_skipped()) return 0;
    return SDL_RenderCopy(screen_renderer(), drawn->texture, nullptr, &target);
}
