#include "screens.h"

#include <algorithm>

namespace {

// The explorer stands in a cave lit from a hole in the roof, the wreck of the ship behind.
image title_art(studio& s)
{
    const palette& p = s.colours;
    cave_mood m = mood(p, 3);
    image art = art_canvas(p("void"));
    cave_backdrop(art, m, 301);
    for (int y = 0; y < 150; ++y) {
        int half = 10 + y / 3;
        art.fill_rect(200 - half + y / 4, y, 2 * half, 1, with_alpha(p("ice"), 34 - y * 34 / 150));
    }
    // The wreck lies nose down in the floor, still smoking.
    image wreck(48, 24);
    ship(wreck, p, 26, 12, 0, true);
    wreck.fill_rect(0, 0, 9, 24, {0, 0, 0, 0});
    image tilted = skewed(wreck, 12);
    draw(art, tilted, 238, 178);
    ship_fragment(art, p, 232, 194, 1, 0);
    smoke(art, p, 252, 176, 8, 5);
    smoke(art, p, 246, 160, 6, 9);
    smoke(art, p, 240, 146, 4, 3);
    cave_floor(art, m, 200, 17);
    ship_fragment(art, p, 200, 204, 0, 1);
    ship_fragment(art, p, 300, 210, 3, 0);
    ship_fragment(art, p, 36, 214, 2, 1);
    crystals(art, m, 44, 12, 3);
    return art;
}

void title_background(studio& s)
{
    const palette& p = s.colours;
    image screen = to_screen(title_art(s));
    // A soft shade where the game writes its orange prompt (top at 292) and
    // under it the prompt's English line, so both stand well clear of the rock;
    // it thins out towards its ends.
    for (int x = 150; x < 490; ++x) {
        const int from_end = std::min(x - 150, 489 - x);
        screen.fill_rect(x, 286, 1, 52, with_alpha(p("void"), std::min(120, 40 + from_end * 2)));
    }
    s.face.draw(screen, s.texts["title"].get("prompt_en"), 320, 318, {14, p("ice"), p("void"), 2, align::centre});
    place_sprite(screen, s.sprites.cell("media/player/player0.png", 0, 64, 64), 120, 352, 2);
    place_sprite(screen, s.sprites.cell("media/item/parts.png", 4, 64, 64), 430, 420, 1);
    place_sprite(screen, s.sprites.cell("media/item/parts.png", 11, 64, 64), 580, 438, 1);
    s.save(screen, "media/back/title.png");
}

void title_logo(studio& s)
{
    const palette& p = s.colours;
    image art(art_w, art_h);
    lettering_style style{p("gold"), p("ember"), p("white"), p("void"), p("planet0"), 1, 2, 2, 4};
    image word = styled_word(s.logo, "TORLUNE", style);
    draw(art, word, (art_w - word.width) / 2, 36);
    image screen = to_screen(art);
    const section& t = s.texts["title"];
    s.face.draw(screen, t.get("tagline"), 320, 186, {24, p("ice"), p("void"), 3, align::centre});
    s.face.draw(screen, t.get("en"), 320, 222, {14, p("amber"), p("void"), 2, align::centre});
    s.save(screen, "media/back/title_font.png");
}

}  // namespace

void paint_title(studio& s)
{
    title_background(s);
    title_logo(s);
}
