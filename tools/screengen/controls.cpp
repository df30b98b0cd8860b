/*
 * Paints the four control help pages and saves them as control0.png to control3.png under
 * media/op. paint_controls runs one function per page; each starts from its own blank screen,
 * takes its wording from the matching section of s.texts, and lays panels, key rows, notes and
 * sprites from back to front. The studio carries what the pages share: texts, colours, typeface,
 * sprites and the saving. The figures are the game's own sprites, so s.sprites must be able to
 * supply them first.
 */
#include "screens.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Control pages are drawn by the game with transparency over black: only panels and figures are opaque.
image blank() { return image(640, 480, {0, 0, 0, 0}); }

// Splits a line at its bars and pads it to four entries, so key_row can index 0 to 3 without
// checks: a|b gives a, b and two empty strings. Entries past the fourth are kept, but key_row does
// not read them.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '|')) out.push_back(field);
    while (out.size() < 4) out.emplace_back();
    return out;
}

void heading(studio& s, image& screen, const section& t)
{
    s.face.draw(screen, t.get("heading"), 320, 18, {28, s.colours("gold"), s.colours("rock0"), 3, align::centre});
    s.face.draw(screen, t.get("en_heading"), 320, 56, {14, s.colours("amber"), s.colours("rock0"), 2, align::centre});
    s.face.draw(screen, "Z ▶", 600, 446, {16, s.colours("sky"), s.colours("rock0"), 2, align::right});
}

void key_cap(studio& s, image& screen, int x, int y, const std::string& label)
{
    const palette& p = s.colours;
    // Allows ten pixels on each side of the label, with a floor of 44 so that single letters still
    // look like keys: a 60-pixel label gives 80, a 12-pixel one 44.
    int w = std::max(44, s.face.width(label, 20) + 20);
    // Drawn first and reaching six rows lower than the face, y + 44 against y + 38, this shows as
    // the side of the key.
    panel(screen, x, y + 4, w, 40, p("rock2"), p("void"), p("rock2"));
    panel(screen, x, y, w, 38, p("white"), p("void"), p("ice"));
    s.face.draw(screen, label, x + w / 2, y + 7, {20, p("void"), {0, 0, 0, 0}, 0, align::centre});
}

// The pad's four face buttons as a diamond, the named one lit; "stick" draws the left stick instead
// (the d-pad does not walk the explorer).
void pad_sign(studio& s, image& screen, int cx, int cy, const std::string& button)
{
    const palette& p = s.colours;
    // The match is on part of the text, so the label may hold other words. The stick is tested
    // first and wins over button names.
    if (button.find("stick") != std::string::npos) {
        screen.fill_circle(cx, cy, 13, p("void"));
        screen.fill_circle(cx, cy, 12, p("rock1"));
        screen.fill_circle(cx, cy, 8, p("void"));
        screen.fill_circle(cx, cy - 1, 7, p("steel"));
        screen.fill_circle(cx - 2, cy - 3, 2, p("ice"));
        return;
    }
    struct spot {
        const char* name;
        int dx, dy;
    };
    static const spot spots[] = {{"North", 0, -11}, {"West", -11, 0}, {"East", 11, 0}, {"South", 0, 11}};
    for (const spot& b : spots) {
        // A label naming two buttons lights both; one naming none leaves all four dark.
        bool lit = button.find(b.name) != std::string::npos;
        screen.fill_circle(cx + b.dx, cy + b.dy, 6, p("void"));
        screen.fill_circle(cx + b.dx, cy + b.dy, 5, lit ? p("amber") : p("rock2"));
    }
}

// One row: key cap, Japanese and English meaning, and the pad's way of doing it.
void key_row(studio& s, image& screen, int y, const std::string& line)
{
    const palette& p = s.colours;
    std::vector<std::string> f = fields(line);
    // The panel spans y - 8 to y + 54, so stacked rows need a pitch above 62 to stay apart.
    panel(screen, 24, y - 8, 592, 62, p("night"), p("void"), p("deep"));
    // The meanings start at x = 150, which leaves the cap 110 pixels and its label 90.
    key_cap(s, screen, 40, y, f[0]);
    s.face.draw(screen, f[1], 150, y + 2, {18, p("white"), {0, 0, 0, 0}, 0, align::left});
    s.face.draw(screen, f[2], 150, y + 28, {13, p("ice"), {0, 0, 0, 0}, 0, align::left});
    // Without this test an empty field would still draw four unlit buttons.
    if (!f[3].empty()) {
        pad_sign(s, screen, 500, y + 22, f[3]);
        s.face.draw(screen, f[3], 522, y + 16, {12, p("sky"), {0, 0, 0, 0}, 0, align::left});
    }
}

void note(studio& s, image& screen, int y, const std::string& ja, const std::string& en)
{
    s.face.draw(screen, ja, 320, y, {17, s.colours("white"), s.colours("void"), 2, align::centre});
    s.face.draw(screen, en, 320, y + 24, {13, s.colours("ice"), s.colours("void"), 2, align::centre});
}

void moving(studio& s)
{
    const section& t = s.texts["control0"];
    image screen = blank();
    heading(s, screen, t);
    std::vector<std::string> keys = t.all("key");
    // Three keys give rows at 96, 170 and 244, the last ending at 298; a fourth would run into the
    // figures below.
    for (size_t k = 0; k < keys.size(); ++k) key_row(s, screen, 96 + static_cast<int>(k) * 74, keys[k]);
    const char* strips[] = {"media/player/player0.png", "media/player/player1.png", "media/player/player1.png"};
    // Read in step with strips: figure n is cell cells[n] of strips[n], so both arrays need an
    // entry for each of the three figures.
    const int cells[] = {1, 3, 0};
    // Speed lines above the dropping figure.
    for (int k = 0; k < 3; ++k)
        screen.fill_rect(448 + k * 14, 300 - k % 2 * 6, 4, 16, with_alpha(s.colours("ice"), 160));
    std::vector<std::string> labels = t.all("figure");
    for (int n = 0; n < 3; ++n) {
        place_sprite(screen, s.sprites.cell(strips[n], cells[n], 64, 64), 180 + n * 140, 362, 2);
        // A missing label leaves its figure without a caption; extra labels are ignored.
        if (n < static_cast<int>(labels.size()))
            s.face.draw(screen, labels[n], 180 + n * 140, 432,
                        {14, s.colours("ice"), s.colours("void"), 2, align::centre});
    }
    s.save(screen, "media/op/control0.png");
}

void shooting(studio& s)
{
    const section& t = s.texts["control1"];
    const palette& p = s.colours;
    image screen = blank();
    heading(s, screen, t);
    key_row(s, screen, 96, t.get("key"));
    panel(screen, 60, 176, 520, 120, p("night"), p("void"), p("deep"));
    place_sprite(screen, s.sprites.cell("media/player/player2.png", 3, 64, 64), 130, 236, 1);
    for (int b = 0; b < 3; ++b)
        place_sprite(screen, s.sprites.whole("media/bullet/playerBullet.png", 8, 8), 220 + b * 70, 236, 2);
    place_sprite(screen, s.sprites.cell("media/enemy/enemy0.png", 2, 64, 64), 480, 236, 1);
    note(s, screen, 316, t.get("note"), t.get("note_en"));
    note(s, screen, 376, t.get("note2"), t.get("note2_en"));
    s.save(screen, "media/op/control1.png");
}

void air(studio& s)
{
    const section& t = s.texts["control2"];
    const palette& p = s.colours;
    image screen = blank();
    heading(s, screen, t);
    // The frame alone; the count's tab under it belongs to the parts page.
    image whole_gauge = s.sprites.whole("media/player/gauge.png", 640, 48);
    image gauge = crop(whole_gauge, 0, 0, whole_gauge.width, std::min(whole_gauge.height, 38));
    // At least 32 rows, so the fill at rows 18 to 28 fits even with a shorter gauge picture.
    image bar(640, std::max(gauge.height, 32));
    // The fill runs from x = 21 to 428, as 613 * 7 / 10 is 429. It goes in before the gauge so
    // that the frame is drawn over it.
    bar.fill_rect(21, 18, 613 * 7 / 10 - 21, 11, {200, 200, 255, 255});
    draw(bar, gauge, 0, 0);
    draw(screen, bar, 0, 88);
    note(s, screen, 88 + bar.height + 8, t.get("note"), t.get("note_en"));
    panel(screen, 120, 206, 400, 110, p("night"), p("void"), p("deep"));
    place_sprite(screen, s.sprites.cell("media/player/player0.png", 0, 64, 64), 230, 262, 1);
    s.face.draw(screen, "→", 320, 246, {28, p("amber"), {0, 0, 0, 0}, 0, align::centre});
    place_sprite(screen, s.sprites.whole("media/item/air.png", 64, 64), 410, 262, 1);
    note(s, screen, 326, t.get("note2"), t.get("note2_en"));
    key_row(s, screen, 392, t.get("key"));
    s.save(screen, "media/op/control2.png");
}

void parts(studio& s)
{
    const section& t = s.texts["control3"];
    const palette& p = s.colours;
    image screen = blank();
    heading(s, screen, t);
    // A small view of play: the count top left, the arrow toward the nearest part.
    image art(260, 110, p("void"));
    image cave = art_canvas(p("void"));
    cave_backdrop(cave, mood(p, 0), 90);
    draw(art, crop(cave, 30, 100, 260, 110), 0, 0);
    image view = to_screen(art);
    // Leaves six pixels of border on each side of the view, which is drawn at 60, 94 inside a
    // panel at 54, 88.
    panel(screen, 54, 88, view.width + 12, view.height + 12, p("void"), p("rock0"), p("rock3"));
    draw(screen, view, 60, 94);
    // Translucent, so the cave stays faintly visible behind the count.
    screen.fill_rect(62, 100, 170, 26, with_alpha(p("ice"), 200));
    s.face.draw(screen, t.get("counter"), 70, 104, {16, {0, 0, 0, 255}, {0, 0, 0, 0}, 0, align::left});
    place_sprite(screen, s.sprites.cell("media/player/player0.png", 0, 64, 64), 230, 230, 1);
    // The label stands on one of the arrow's pale tags, 8 pixels off its centre, as in play.
    place_sprite(screen, rotated_quarters(s.sprites.whole("media/item/arrow.png", 112, 112), 1), 330, 230, 1);
    s.face.draw(screen, "Parts", 338, 238, {16, {0, 0, 0, 255}, {0, 0, 0, 0}, 0, align::left});
    place_sprite(screen, s.sprites.cell("media/item/parts.png", 12, 64, 64), 520, 236, 1);
    note(s, screen, 336, t.get("note"), t.get("note_en"));
    note(s, screen, 396, t.get("note2"), t.get("note2_en"));
    s.save(screen, "media/op/control3.png");
}

}  // namespace

void paint_controls(studio& s)
{
    moving(s);
    shooting(s);
    air(s);
    parts(s);
}
