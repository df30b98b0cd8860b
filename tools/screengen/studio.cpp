/*
 * Holds the shared workspace of the painters and the small drawing steps they build on. A studio
 * loads its sources once and starts a fresh text list; painters then compose a picture, write
 * words through its typeface and hand the picture to save. Saving writes the file and appends the
 * positions of its words to that list.
 */
#include "screens.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

studio::studio(const std::string& source, const std::string& game)
    : source_dir(source),
      game_dir(game),
      colours(read_palette(source + "/palette.txt")),
      texts(read_sources(source + "/texts.txt")),
      letters(read_pixel_font(source + "/letters.txt")),
      logo(read_pixel_font(source + "/logo.txt")),
      face("sans-serif:lang=ja"),
      sprites(game)
{
    // The sources are read in the initialisers, so an unreadable palette or text file throws
    // before the old list is emptied. Emptying matters because save appends.
    std::ofstream(text_list_path(), std::ios::trunc) << "# file left top right bottom ink outline outline_px text\n";
}

// Beside the game folder, not in it: the list is for the tests, not for the game.
std::string studio::text_list_path() const
{
    // Give game_dir without a trailing slash: the parent of "out/game" is "out", but that of
    // "out/game/" is "out/game".
    return (std::filesystem::path(game_dir).parent_path() / "screen-texts.txt").string();
}

// Pass the very image the words were drawn on, as marks are matched by address and a copy would
// list none. Save it before writing words on another picture, because collecting marks drops those
// of other targets.
void studio::save(const image& picture, const std::string& name)
{
    std::filesystem::path path = std::filesystem::path(game_dir) / name;
    std::filesystem::create_directories(path.parent_path());
    bool ok = name.ends_with(".jpg") ? save_jpg(picture, path.string(), 95) : save_png(picture, path.string());
    if (!ok) throw std::runtime_error("cannot write " + path.string());
    ++written;
    std::ofstream list(text_list_path(), std::ios::app);
    auto hex = [](rgba c) {
        char text[16];
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
        return std::string(text);
    };
    // The text goes last because it may hold spaces, which also separate the fields.
    for (const text_mark& m : face.take_marks(&picture))
        list << name << ' ' << m.left << ' ' << m.top << ' ' << m.right << ' ' << m.bottom << ' ' << hex(m.ink) << ' '
             << hex(m.outline) << ' ' << m.outline_px << ' ' << m.text << '\n';
}

image art_canvas(rgba fill) { return image(art_w, art_h, fill); }

image to_screen(const image& art) { return scaled(art, art_scale); }

void panel(image& screen, int x, int y, int w, int h, rgba fill, rgba edge, rgba light)
{
    // Corners cut by one art pixel so the frame reads as pixel art at the screen's scale.
    const int u = art_scale;
    // The two edge rectangles form a cross that leaves the corners untouched. The next two fills
    // each step in by u, leaving an edge line and a light line around the fill.
    screen.fill_rect(x + u, y, w - 2 * u, h, edge);
    screen.fill_rect(x, y + u, w, h - 2 * u, edge);
    screen.fill_rect(x + u, y + u, w - 2 * u, h - 2 * u, light);
    screen.fill_rect(x + 2 * u, y + 2 * u, w - 4 * u, h - 4 * u, fill);
}

void place_sprite(image& screen, const image& cell, int cx, int cy, int scale, bool mirror)
{
    image picture = scaled(mirror ? flipped_x(cell) : cell, scale);
    // Centres by the scaled size: a 64-pixel cell at scale 2 around (300, 328) starts at (236,
    // 264).
    draw(screen, picture, cx - picture.width / 2, cy - picture.height / 2);
}

void caption(studio& s, image& screen, const std::string& ja, const std::string& en, int x, int y, int ja_size)
{
    // A '|' in a Japanese text breaks the line there.
    text_style main{ja_size, s.colours("white"), s.colours("void"), 2, align::centre};
    size_t start = 0;
    for (;;) {
        size_t bar = ja.find('|', start);
        std::string line = ja.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // Centred at 320, a line of 620 keeps 10 pixels free on both sides of a 640-wide screen.
        // The English line is not measured.
        if (s.face.width(line, ja_size) > 620)
            throw std::runtime_error("too wide for the screen, break it with '|': " + line);
        s.face.draw(screen, line, x, y, main);
        // For "a|b" at y = 100 and size 22, the lines start at 100 and 130 and the English one at
        // 162.
        y += ja_size + 8;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    text_style under{14, s.colours("ice"), s.colours("void"), 2, align::centre};
    s.face.draw(screen, en, x, y + 2, under);
}
