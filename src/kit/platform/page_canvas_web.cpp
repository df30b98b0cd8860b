// The page's canvas takes the back screen in one copy. Through SDL's window
// surface each frame was converted to the canvas's byte order by SDL's general
// blitter, copied again by script with every alpha set, then handed over: a
// third of a frame's work in the page. Here the pixels are put in the canvas's
// order, opaque, in one pass, and the canvas reads them where they lie.
#include <emscripten.h>

#include <cstring>
#include <vector>

#include "kit/kit_internal.h"

namespace {

std::vector<Uint64> canvas_pixels;  // the back screen as the canvas's RGBA bytes, two pixels a word

// Two pixels 0xXXRRGGBB (blue first in memory, XX unread) to red, green, blue, opaque
// alpha in memory order: a word at a time halves the work, with no vector
// instructions the page's older browsers would refuse.
Uint64 canvas_pixels_of(Uint64 two)
{
    const Uint64 red_blue = two & 0x00ff00ff00ff00ffull;
    return 0xff000000ff000000ull | (two & 0x0000ff000000ff00ull) | ((red_blue >> 16) & 0x000000ff000000ffull) |
           ((red_blue << 16) & 0x00ff000000ff0000ull);
}

// The canvas's 2D context and an ImageData over the pixels, made again when
// memory grows (its old buffer is then gone); false when the canvas is not
// the screen's size or cannot draw.
// (clang-format would take the JavaScript's === apart; the object stands in
// brackets, where the macro does not split it at its commas.)
// clang-format off
bool put_on_canvas(const Uint64* pixels, int width, int height)
{
    return EM_ASM_INT({
        const canvas = Module['canvas'];
        if (!canvas || canvas.width !== $1 || canvas.height !== $2) return 0;
        let shown = Module.torluneCanvas;
        if (!shown || shown.canvas !== canvas || shown.buffer !== HEAPU8.buffer || shown.at !== $0) {
            const context = canvas.getContext('2d');
            if (!context) return 0;
            const bytes = new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4);
            shown = Module.torluneCanvas = ({canvas, context, buffer: HEAPU8.buffer, at: $0,
                                             image: new ImageData(bytes, $1, $2)});
        }
        shown.context.putImageData(shown.image, 0, 0);
        return 1;
    }, pixels, width, height) != 0;
}
// clang-format on

}  // namespace

namespace kit::detail {

bool show_on_page_canvas(const SDL_Surface* screen)
{
    // The back screen, or the paused picture (the same bytes, with an alpha the canvas does not take).
    const Uint32 format = screen->format->format;
    if ((format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) || SDL_MUSTLOCK(screen) ||
        screen->w % 2 != 0)
        return false;
    const int words = screen->w / 2;
    canvas_pixels.resize(std::size_t(words) * std::size_t(screen->h));
    Uint64* out = canvas_pixels.data();
    for (int y = 0; y < screen->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < words; ++x) {
            Uint64 two;
            std::memcpy(&two, row + 8 * x, 8);  // the rows' pitch need not keep words aligned
            *out++ = canvas_pixels_of(two);
        }
    }
    return put_on_canvas(canvas_pixels.data(), screen->w, screen->h);
}

}  // namespace kit::detail
