/*
 * Paints the prologue and epilogue pages, each a framed scene with a caption in two languages. A
 * scene starts as small art, either a cut from a cave or a starry sky with a planet, and scenery
 * pieces such as the ship are added at that size. finish_page then enlarges it, lets a callback
 * place sprites, frames it, adds the caption and saves it. Callback coordinates are therefore in
 * enlarged picture pixels, twice as fine as those used on the art. Fixed seeds keep every scene
 * the same from run to run.
 */
#include "screens.h"

#include <functional>
#include <string>

namespace {

// A story page: a framed picture above, the text below.
constexpr int frame_x = 40, frame_y = 24, pic_w = 280, pic_h = 150;
// Where feet stand in a cave picture, in the picture's own screen pixels.
constexpr int ground = 228;

// The cave is painted on a full 320 x 240 canvas and its bottom 150 rows are cut out, with 20
// columns dropped on either side. The floor edge wavers between rows 196 and 204, which is 106 to
// 114 after the cut and 212 to 228 once doubled. `ground` is the lowest of these, so feet placed
// there do not hang above a dip.
image page_art(studio& s, int which_mood, int seed)
{
    image art(pic_w, pic_h, s.colours("void"));
    image cave = art_canvas(s.colours("void"));
    cave_backdrop(cave, mood(s.colours, which_mood), seed);
    cave_floor(cave, mood(s.colours, which_mood), 200, seed + 1);
    draw(art, crop(cave, 20, art_h - pic_h, pic_w, pic_h), 0, 0);
    return art;
}

// Stars come first so that the planet covers those behind it. The centre may lie on or beyond the
// picture's edge, which leaves only a cap of the globe in view.
image space_art(studio& s, int seed, int planet_x, int planet_y, int radius)
{
    image art(pic_w, pic_h, s.colours("void"));
    starfield(art, s.colours, seed, 110, 0);
    planet(art, s.colours, planet_x, planet_y, radius);
    return art;
}

// `figures` draws in the picture's own pixels, before the frame offset is applied. `key` names the
// text section that holds the caption. The panel reaches 6 pixels past the picture on each side
// and must be painted first, or it would cover the picture.
void finish_page(studio& s, const image& art, const std::function<void(image&)>& figures, const std::string& key,
                 const std::string& file)
{
    const palette& p = s.colours;
    image screen(640, 480, p("void"));
    screen.vertical_gradient(0, 480, p("void"), p("night"));
    image picture = to_screen(art);
    // Figures go onto the picture itself, so its frame clips them.
    figures(picture);
    panel(screen, frame_x - 6, frame_y - 6, picture.width + 12, picture.height + 12, p("void"), p("rock0"), p("rock3"));
    draw(screen, picture, frame_x, frame_y);
    const section& t = s.texts[key];
    caption(s, screen, t.get("ja"), t.get("en"), 320, frame_y + picture.height + 28, 22);
    s.save(screen, file);
}

void prologue_pages(studio& s)
{
    const palette& p = s.colours;
    auto& sprites = s.sprites;
    {
        image art = space_art(s, 3, 220, 150, 80);
        // The ship goes down first so that the blast, centred 18 pixels behind it, covers its
        // tail; fragments and smoke then lie over both.
        ship(art, p, 110, 60, 2, true);
        explosion(art, p, 92, 62, 10, 4);
        ship_fragment(art, p, 70, 48, 0, 1);
        ship_fragment(art, p, 78, 80, 3, 0);
        smoke(art, p, 60, 58, 7, 2);
        finish_page(
            s, art, [](image&) {}, "pro0", "media/pro/pro0.png");
    }
    {
        image art(pic_w, pic_h);
        art.vertical_gradient(0, pic_h, p("void"), p("planet1"));
        starfield(art, p, 8, 40, 0);
        // The far ridge is 44 to 64 rows high and the near one 26 to 38, so a strip of the far one
        // shows in every column.
        ridge(art, p("planet0"), 44, 16, 50, 3, false);
        ridge(art, p("rock1"), 26, 10, 30, 4, false);
        for (int m = 0; m < 3; ++m) art.fill_ellipse(50 + m * 90, pic_h - 20, 12, 5, p("void"));
        // Multiplying by 37 and wrapping at 70 scatters the heights without a random source: the
        // first four sparks sit at rows 30, 67, 34 and 71.
        for (int n = 0; n < 7; ++n)
            falling_spark(art, p, 40 + n * 34, 30 + (n * 37) % 70, 16, n % 2 ? p("gold") : p("ice"));
        finish_page(
            s, art,
            [&](image& screen) {
                for (int n = 0; n < 3; ++n)
                    place_sprite(screen, sprites.cell("media/item/parts.png", n * 9 + 1, 64, 64), 110 + n * 170,
                                 86 + (n % 2) * 40, 1);
            },
            "pro1", "media/pro/pro1.png");
    }
    {
        image art = page_art(s, 0, 61);
        finish_page(
            s, art,
            [&](image& screen) {
                place_sprite(screen, sprites.cell("media/player/player0.png", 0, 64, 64), 200, ground - 60, 2);
                place_sprite(screen, sprites.whole("media/item/air.png", 64, 64), 360, ground - 64, 2);
            },
            "pro2", "media/pro/pro2.png");
    }
    {
        image art = page_art(s, 2, 62);
        spider_shadow(art, p("void"), 170, 70, 40, 1);
        // The mood must be the one page_art was given, because crystals grow only on pixels that
        // exactly match its rock colours. Painting them after the spider keeps them from starting
        // on its dark body.
        crystals(art, mood(p, 2), 5, 6, 1);
        // A trail of 0 leaves just the spark's head, so these three lie still at rows 120, 124 and
        // 120.
        for (int n = 0; n < 3; ++n) falling_spark(art, p, 150 + n * 18, 120 + n % 2 * 4, 0, p("gold"));
        finish_page(
            s, art,
            [&](image& screen) {
                place_sprite(screen, sprites.cell("media/player/player0.png", 0, 64, 64), 90, ground - 30, 1);
            },
            "pro3", "media/pro/pro3.png");
    }
}

void epilogue_pages(studio& s)
{
    const palette& p = s.colours;
    auto& sprites = s.sprites;
    {
        image art = page_art(s, 2, 71);
        finish_page(
            s, art,
            [&](image& screen) {
                image boss = flipped_y(sprites.cell("media/enemy/boss1.png", 2, 128, 128));
                place_sprite(screen, boss, 360, ground - 100, 2);
                // Dust goes over the upturned boss but under the player, who is placed last. Radii
                // cycle through 10, 13 and 16.
                for (int d = 0; d < 7; ++d)
                    screen.fill_circle(240 + d * 40, ground - d % 2 * 6, 10 + d % 3 * 3, with_alpha(p("rock3"), 150));
                place_sprite(screen, sprites.cell("media/player/player2.png", 2, 64, 64), 90, ground - 60, 2);
            },
            "epi0", "media/epi/epi0.png");
    }
    {
        image art = page_art(s, 0, 72);
        finish_page(
            s, art,
            [&](image& screen) {
                for (int n = 0; n < 11; ++n) {
                    // Odd parts sit 30 pixels higher and the middle five another 40, which heaps
                    // them up: part 0 is at y 214, part 5 at 144.
                    int x = 80 + n * 40, y = ground - 14 - (n % 2) * 30 - (n > 2 && n < 8 ? 40 : 0);
                    place_sprite(screen, sprites.cell("media/item/parts.png", n * 3 % 31, 64, 64), x, y, 1);
                }
                place_sprite(screen, sprites.cell("media/player/player1.png", 3, 64, 64), 280, 80, 2);
            },
            "epi1", "media/epi/epi1.png");
    }
    {
        image art = page_art(s, 0, 73);
        // The ship gets its own small canvas so that it can be enlarged apart from the scenery.
        // The canvas must hold the flame and fin as well as the hull.
        image big(100, 40);
        ship(big, p, 50, 22, 0, false);
        finish_page(
            s, art,
            [&](image& screen) {
                place_sprite(screen, scaled(big, 2), 340, ground - 70, 2);
                place_sprite(screen, sprites.cell("media/player/player0.png", 1, 64, 64), 100, ground - 60, 2);
                place_sprite(screen, sprites.cell("media/item/parts.png", 30, 64, 64), 190, ground - 24, 1);
            },
            "epi2", "media/epi/epi2.png");
    }
    {
        image art = page_art(s, 0, 74);
        // The left edge moves out by a third of a pixel per row while the width grows by two
        // thirds, so the shaft of light widens evenly about column 140. Its alpha falls from 90 to
        // 1.
        for (int y = 0; y < 90; ++y) art.fill_rect(110 - y / 3, y, 60 + y * 2 / 3, 1, with_alpha(p("ice"), 90 - y));
        starfield(art, p, 21, 0, 0);
        for (int y = 80; y < pic_h; ++y)
            art.fill_rect(138 - (y - 80) / 3, y, 6 + (y - 80) * 2 / 3, 1, with_alpha(p("gold"), 200 - (y - 80) * 2));
        smoke(art, p, 110, 130, 12, 3);
        smoke(art, p, 180, 132, 12, 4);
        image big(100, 40);
        // The ship is drawn facing right, then turned to stand on its tail. It is laid over the
        // exhaust and smoke, which hides the point where the exhaust begins.
        ship(big, p, 50, 22, 3, false);
        image upright = rotated_quarters(big, 3);
        draw(art, upright, 140 - upright.width / 2, 76 - upright.height / 2 - 10);
        finish_page(
            s, art, [](image&) {}, "epi3", "media/epi/epi3.png");
    }
    {
        image art = space_art(s, 9, 60, 170, 90);
        ship(art, p, 200, 44, 1, false);
        // The trail steps back 6 columns and down 3 rows at a time, fading from alpha 202 to 22.
        for (int t = 1; t < 12; ++t) art.blend(180 - t * 6, 46 + t * 3, with_alpha(p("amber"), 220 - t * 18));
        finish_page(
            s, art, [](image&) {}, "epi4", "media/epi/epi4.png");
    }
}

}  // namespace

void paint_prologue(studio& s) { prologue_pages(s); }
void paint_epilogue(studio& s) { epilogue_pages(s); }
