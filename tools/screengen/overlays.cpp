#include "screens.h"

namespace {

// A big pixel word centred on the screen at art row `art_y`, on a transparent picture.
void big_word(studio& s, image& screen, const std::string& word, const lettering_style& style, int art_y)
{
    image art(art_w, art_h);
    image lettering = styled_word(s.letters, word, style);
    draw(art, lettering, (art_w - lettering.width) / 2, art_y);
    draw(screen, to_screen(art), 0, 0);
}

// The world stays visible: only a soft band and the words are painted.
void overlay(studio& s, const std::string& key, const lettering_style& style, const std::string& file)
{
    const section& t = s.texts[key];
    image screen(640, 480);
    // Dark enough under the lines that they read over the lightest rock of any stage.
    for (int y = 150; y < 350; ++y) {
        int edge = std::min(y - 150, 349 - y);
        screen.fill_rect(0, y, 640, 1, with_alpha(s.colours("void"), std::min(210, edge * 8)));
    }
    big_word(s, screen, t.get("word"), style, 86);
    s.face.draw(screen, t.get("ja"), 320, 258, {26, s.colours("white"), s.colours("void"), 3, align::centre});
    s.face.draw(screen, t.get("en"), 320, 294, {16, s.colours("ice"), s.colours("void"), 2, align::centre});
    s.save(screen, file);
}

}  // namespace

void paint_overlays(studio& s)
{
    const palette& p = s.colours;
    overlay(s, "gameover", {p("lilac"), p("alarm"), p("white"), p("void"), p("planet0"), 1, 2, 2, 4},
            "media/back/gameover.png");
    overlay(s, "stageclear", {p("gold"), p("ember"), p("white"), p("void"), p("rock1"), 1, 2, 2, 4},
            "media/back/stageclear.png");
}

void paint_ending(studio& s)
{
    const palette& p = s.colours;
    const section& t = s.texts["ending"];
    {
        // The ship heads home past the stars; a pale plate carries the game's blue parts count at y 400.
        image art = art_canvas(p("void"));
        art.vertical_gradient(0, art_h, p("void"), p("night"));
        starfield(art, p, 77, 170, 0);
        planet(art, p, 40, 250, 110);
        for (int k = 1; k < 30; ++k) art.blend(276 - k * 4, 54 + k * 2, with_alpha(p("amber"), 230 - k * 7));
        ship(art, p, 294, 46, 2, false);
        image screen = to_screen(art);
        // Two recovered parts at its ends make it the tally's badge, not an empty box, before the count arrives.
        panel(screen, 160, 378, 320, 44, p("ice"), p("void"), p("white"));
        for (int end = 0; end < 2; ++end) {
            image part = resized_nearest(s.sprites.cell("media/item/parts.png", end ? 16 : 0, 64, 64), 32, 32);
            draw(screen, part, end ? 428 : 180, 384);
        }
        s.save(screen, "media/back/clear.png");
    }
    lettering_style warm{p("gold"), p("ember"), p("white"), p("void"), p("planet0"), 1, 2, 2, 4};
    lettering_style cool{p("ice"), p("sky"), p("white"), p("void"), p("planet0"), 1, 2, 2, 3};
    {
        image screen(640, 480);
        big_word(s, screen, t.get("word1"), warm, 20);
        s.save(screen, "media/back/clear_font1.png");
    }
    {
        image screen(640, 480);
        big_word(s, screen, t.get("word2"), cool, 62);
        s.save(screen, "media/back/clear_font2.png");
    }
    {
        image screen(640, 480);
        place_sprite(screen, s.sprites.cell("media/player/player0.png", 0, 64, 64), 150, 262, 2);
        s.face.draw(screen, t.get("ja3"), 380, 230, {28, p("white"), p("void"), 3, align::centre});
        s.face.draw(screen, t.get("en3"), 380, 276, {16, p("ice"), p("void"), 2, align::centre});
        s.save(screen, "media/back/clear_font3.png");
    }
    {
        image screen(640, 480);
        image art(art_w, art_h);
        lettering_style small{p("gold"), p("ember"), p("white"), p("void"), p("planet0"), 1, 1, 1, 2};
        image word = styled_word(s.logo, t.get("word4"), small);
        draw(art, word, (art_w - word.width) / 2, 164);
        draw(screen, to_screen(art), 0, 0);
        s.save(screen, "media/back/clear_font4.png");
    }
}
