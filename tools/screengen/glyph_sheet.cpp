#include "screens.h"

#include <stdexcept>
#include <string>

// fonts.jpg: 16 x 8 cells of 32 x 48, cell n showing ASCII character n, light glyphs on pure black.
void paint_glyph_sheet(studio& s)
{
    const int cell_w = 32, cell_h = 48;
    image sheet(16 * cell_w, 8 * cell_h, {0, 0, 0, 255});
    for (int code = 33; code < 127; ++code) {
        // The Japanese font draws 0x5C as a yen sign and 0x7E as an overline; the wide forms keep them ASCII.
        std::string text = code == '\\' ? "＼" : code == '~' ? "～" : std::string(1, static_cast<char>(code));
        image glyph = s.face.render(text, text.size() > 1 ? 28 : 36, {240, 240, 240, 255});
        int x = code % 16 * cell_w + (cell_w - glyph.width) / 2;
        int y = code / 16 * cell_h + (cell_h - glyph.height) / 2;
        draw(sheet, crop(glyph, 0, 0, std::min(glyph.width, cell_w), std::min(glyph.height, cell_h)),
             std::max(x, code % 16 * cell_w), std::max(y, code / 16 * cell_h));
    }
    std::string path = s.game_dir + "/fonts.jpg";
    if (!save_jpg(sheet, path, 95)) throw std::runtime_error("cannot write " + path);
    ++s.written;
}
