/*
 * Paints the opening as a numbered run of still pictures, each computed from its index alone. The
 * index picks the phase, and within a phase the count k since its start moves the figures along.
 * The earlier phases are drawn in art pixels and then scaled, while the landing scales its cave
 * first and adds sprites at screen size. Subtitles go on last, over the finished picture, just
 * before it is saved.
 */
#include "screens.h"

#include <string>

namespace {

// Indices run from 0 to 30 and file names from 1 to 31. A phase starts at its own constant and
// ends before the next, so moving one changes the range of k in its neighbours.
constexpr int pictures = 31;

// Phase boundaries of the opening: flight, failure, break-up, the rain of parts, the landing.
constexpr int failure_at = 8, breakup_at = 12, rain_at = 17, landing_at = 24;

void flight(studio& s, image& art, int i)
{
    const palette& p = s.colours;
    art.fill_rect(0, 0, art_w, art_h, p("void"));
    starfield(art, p, 11, 140, i * 4);
    planet(art, p, 250, 190, 62 + i * 3);
    // The ship moves 14 right and 4 down per picture, with a one-pixel shake on odd ones: (30, 64)
    // at i = 0, (184, 109) at i = 11.
    int x = 30 + i * 14, y = 64 + i * 4 + (i % 2);
    ship(art, p, x, y, i, i >= failure_at);
    if (i >= failure_at) {
        int k = i - failure_at;
        // The trail grows by one puff per picture, from one at i = 8 to four at i = 11, with
        // larger puffs farther back.
        for (int puff = 0; puff <= k; ++puff)
            smoke(art, p, x - 26 - puff * 10, y - 2 - puff * 2, 3 + puff, i * 7 + puff);
        falling_spark(art, p, x - 14 + k, y + 6 + 3 * k, 4, p("gold"));
        // The red wash falls on even pictures, 8 and 10 here, so the alarm blinks. It is painted
        // last to tint the whole scene.
        if (i % 2 == 0) art.fill_rect(0, 0, art_w, art_h, with_alpha(p("alarm"), 46));
    }
}

void breakup(studio& s, image& art, int i)
{
    const palette& p = s.colours;
    int k = i - breakup_at;
    art.fill_rect(0, 0, art_w, art_h, p("void"));
    // Stars and planet take the same arguments as in flight, so the background runs on without a
    // jump.
    starfield(art, p, 11, 140, i * 4);
    planet(art, p, 250, 190, 62 + i * 3);
    // This is where flight's formula would put the ship at picture 12, (198, 112), so the blast
    // happens on the ship's path.
    const int cx = 30 + breakup_at * 14, cy = 64 + breakup_at * 4;
    static const int dirs[8][2] = {{-5, -3}, {4, -4}, {6, 1}, {-4, 3}, {1, 5}, {-6, -1}, {3, -6}, {5, 4}};
    // Fragments fly out evenly while k * k pulls them down ever faster. At k = 2, fragment 0 is at
    // (198 - 30, 112 - 18 + 4) = (168, 98).
    for (int f = 0; f < 8; ++f)
        ship_fragment(art, p, cx + dirs[f][0] * (k + 1) * 2, cy + dirs[f][1] * (k + 1) * 2 + k * k, f, k + f);
    if (k < 4) explosion(art, p, cx, cy, 8 + k * 7, i);
    else smoke(art, p, cx, cy, 14, i);
    if (k == 0) art.fill_rect(0, 0, art_w, art_h, with_alpha(p("white"), 140));
}

void rain(studio& s, image& art, int i)
{
    const palette& p = s.colours;
    int k = i - rain_at;
    art.vertical_gradient(0, art_h, p("void"), p("planet1"));
    starfield(art, p, 12, 50, 0);
    ridge(art, p("planet0"), 96, 20, 50, 3, false);
    ridge(art, p("rock1"), 72, 14, 34, 4, false);
    const int mouth_y = art_h - 62;
    static const int mouths[3][2] = {{60, 14}, {170, 18}, {262, 12}};
    for (const auto& m : mouths) {
        art.fill_ellipse(m[0], mouth_y, m[1] + 1, 7, p("rock2"));
        art.fill_ellipse(m[0], mouth_y + 1, m[1], 6, p("void"));
    }
    // Parts streak down into the three cave mouths, staggered so several burn across every picture.
    const int fall = 30, bottom = mouth_y - 4;
    for (int n = 0; n < 9; ++n) {
        const int* m = mouths[n % 3];
        int target = m[0] + (n % 2 ? 6 : -6);
        // Part n starts 40 higher than the one before and all drop 30 per picture: part 2 is at
        // 100 when k = 1 and at 130 when k = 2.
        int y = 150 - n * 40 + k * fall;
        // The window is as high as one picture's fall, so a part meets it in one picture and its
        // flare shows once.
        if (y > bottom && y - fall <= bottom) {
            // The part has just dropped in: the cave mouth flares.
            art.fill_ellipse(m[0], mouth_y, m[1] - 2, 5, with_alpha(p("amber"), 150));
            art.fill_ellipse(m[0], mouth_y - 4, m[1] / 2, 4, with_alpha(p("gold"), 120));
        }
        if (y < -10 || y > bottom) continue;
        // The part drifts right by a quarter of its remaining fall, so it arrives at its target x
        // when it reaches bottom.
        int x = target - (bottom - y) / 4;
        art.fill_circle(x, y, 6, with_alpha(p("ember"), 60));
        art.fill_circle(x, y, 4, with_alpha(p("amber"), 90));
        falling_spark(art, p, x, y, 34, n % 2 ? p("gold") : p("ice"));
        ship_fragment(art, p, x, y, 3 - n % 2, k + n);
    }
    tiny_explorer(art, p, 120 + k * 4, 14 + k * 17, 1);
}

// The landing is drawn at full size with the real explorer sprite.
image landing(studio& s, int i)
{
    const palette& p = s.colours;
    int k = i - landing_at;
    cave_mood m = mood(p, 0);
    image art = art_canvas(p("void"));
    cave_backdrop(art, m, 240);
    // The light's right edge stays at 170 while its left moves in. Width goes from 40 to 21 and
    // alpha from 30 to 1 over the 120 rows; more rows would take the alpha to zero and below.
    for (int y = 0; y < 120; ++y) art.fill_rect(130 + y / 6, y, 40 - y / 6, 1, with_alpha(p("ice"), 30 - y / 4));
    cave_floor(art, m, 196, 9);
    crystals(art, m, 33, 18, k);
    for (int n = 0; n < 3; ++n) falling_spark(art, p, 40 + n * 110, 150 + ((k * 9 + n * 13) % 40), 6, p("gold"));
    image screen = to_screen(art);
    const int ground = 392;
    // Falls in four pictures through y = 60, 149, 238 and 328, with cells 3 down to 0. The cell is
    // 128 high at scale 2, so a centre at ground - 64 puts its lower edge on the ground.
    if (k <= 3) {
        int y = 60 + k * (ground - 64 - 60) / 3;
        place_sprite(screen, s.sprites.cell("media/player/player1.png", 3 - k, 64, 64), 300, y, 2);
    } else {
        place_sprite(screen, s.sprites.cell("media/player/player0.png", k - 4, 64, 64), 300 + (k - 4) * 14, ground - 64,
                     2);
        if (k == 4) {
            // Touch-down kicks dust out to both sides.
            for (int side = -1; side <= 1; side += 2)
                for (int puff = 0; puff < 3; ++puff)
                    screen.fill_ellipse(305 + side * (34 + puff * 22), ground - 6 - puff * 3, 18 - puff * 3,
                                        9 - puff * 2, with_alpha(p("rock3"), 170 - puff * 35));
        }
    }
    return screen;
}

void subtitles(studio& s, image& screen, int i)
{
    const section& story = s.texts["story"];
    std::vector<std::string> ja = story.all("ja"), en = story.all("en"), from = story.all("from");
    size_t line = 0;
    for (size_t n = 0; n < from.size(); ++n)
        if (std::stoi(from[n]) <= i) line = n;
    screen.fill_rect(0, 404, 640, 64, with_alpha(s.colours("void"), 170));
    caption(s, screen, ja.at(line), en.at(line), 320, 410, 20);
}

}  // namespace

void paint_story(studio& s)
{
    for (int i = 0; i < pictures; ++i) {
        image screen;
        if (i >= landing_at) {
            screen = landing(s, i);
        } else {
            image art = art_canvas(s.colours("void"));
            if (i < breakup_at) flight(s, art, i);
            else if (i < rain_at) breakup(s, art, i);
            else rain(s, art, i);
            screen = to_screen(art);
        }
        subtitles(s, screen, i);
        s.save(screen, "media/op/story" + std::to_string(i + 1) + ".png");
    }
}
