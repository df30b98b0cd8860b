/*
 * Finds a font file through fontconfig and draws UTF-8 text with SDL_ttf into the program's own
 * images. Opened fonts are kept by size and outline, and surfaces are copied into images and freed
 * at once. Drawing also records where the words went, until take_marks collects them. SDL_ttf has
 * to be initialised before the first measurement or drawing and stay so until the typeface is
 * destroyed.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>

std::string find_font_file(const std::string& pattern)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    // FcFontMatch expects both substitutions to have been made. It returns the closest font, which
    // need not be of the family asked for.
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result;
    FcPattern* match = FcFontMatch(config, wanted, &result);
    std::string path;
    FcChar8* file = nullptr;
    // The string belongs to the pattern, so it is copied into path before the pattern is
    // destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    FcConfigDestroy(config);
    if (path.empty()) throw std::runtime_error("fontconfig finds no font for " + pattern);
    return path;
}

typeface::typeface(const std::string& pattern) : file_(find_font_file(pattern)) {}

typeface::~typeface()
{
    for (auto& [key, f] : open_) TTF_CloseFont(f);
}

TTF_Font* typeface::font(int size, int outline)
{
    // The outline is a setting of the opened font, so each pair of size and outline has its own
    // handle; sharing one would change plain text and its widths.
    auto key = std::make_pair(size, outline);
    auto found = open_.find(key);
    if (found != open_.end()) return found->second;
    TTF_Font* f = TTF_OpenFont(file_.c_str(), size);
    if (!f) throw std::runtime_error("cannot open font " + file_ + ": " + TTF_GetError());
    TTF_SetFontOutline(f, outline);
    open_[key] = f;
    return f;
}

int typeface::width(const std::string& utf8, int size)
{
    int w = 0, h = 0;
    TTF_SizeUTF8(font(size, 0), utf8.c_str(), &w, &h);
    return w;
}

// Takes over the surface and frees it. Null, which SDL_ttf returns on failure, becomes an empty
// image.
static image from_surface(SDL_Surface* rendered)
{
    if (!rendered) return {};
    // RGBA32 means the bytes lie in the order r, g, b, a on any machine, which the copy below
    // relies on. Rows are stepped by pitch, since they may be padded.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    image out(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            out.at(x, y) = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    SDL_FreeSurface(surface);
    return out;
}

image typeface::render(const std::string& utf8, int size, rgba colour)
{
    // The colour's alpha is left out here; draw applies it when it lays the text on the target.
    SDL_Color c{colour.r, colour.g, colour.b, 255};
    return from_surface(TTF_RenderUTF8_Blended(font(size, 0), utf8.c_str(), c));
}

void typeface::draw(image& target, const std::string& utf8, int x, int y, const text_style& style)
{
    if (utf8.empty()) return;
    int w = width(utf8, style.size);
    int left = style.place == align::left ? x : style.place == align::centre ? x - w / 2 : x - w;
    // The outlined glyphs reach outline_px farther on every side, hence the shift up and left.
    // They go down first so the ink covers their middle.
    if (style.outline.a > 0) {
        SDL_Color o{style.outline.r, style.outline.g, style.outline.b, 255};
        image edge = from_surface(TTF_RenderUTF8_Blended(font(style.size, style.outline_px), utf8.c_str(), o));
        ::draw(target, edge, left - style.outline_px, y - style.outline_px, style.outline.a);
    }
    image ink = render(utf8, style.size, style.colour);
    ::draw(target, ink, left, y, style.colour.a);
    // The box is that of the ink without its outline, and outline_px is noted as 0 when no outline
    // was drawn.
    marks_.push_back({&target, left, y, left + ink.width, y + ink.height, style.colour, style.outline,
                      style.outline.a > 0 ? style.outline_px : 0, utf8});
}

// Clears the marks of other targets too: a later picture may sit at the address of one already
// gone and would inherit its lines.
std::vector<text_mark> typeface::take_marks(const image* target)
{
    std::vector<text_mark> taken;
    for (const text_mark& mark : marks_)
        if (mark.target == target) taken.push_back(mark);
    marks_.clear();
    return taken;
}
