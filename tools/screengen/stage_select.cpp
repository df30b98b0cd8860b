/*
 * Paints the stage selection pictures, one for each pairing of progress and chosen entry. A
 * darkened cave comes first, then the headings and the column of entries, and last a window
 * describing the choice: the parts for entry 0, a stage for the others. Words come from the
 * "select" section through keys built from the entry's number, so texts and entry numbers have to
 * stay in step.
 */
#include "screens.h"

#include <string>

namespace {

// Entries stand from the bottom up, so the Up key climbs the list as it climbs the entries.
constexpr int list_x = 24, list_w = 206, entry_h = 52, entry_gap = 10, list_bottom = 392;
// The window's bottom, 120 + 272 = 392, matches list_bottom, so list and window end on one line;
// change them together.
constexpr int window_x = 250, window_y = 120, window_w = 366, window_h = 272;

// Entry 0 starts at 392 - 52 = 340, entry 1 at 278 and entry 3 at 154: each step up costs a height
// and a gap.
int entry_top(int entry) { return list_bottom - (entry + 1) * entry_h - entry * entry_gap; }

// The cave is painted in art pixels and scaled up, then veiled with the void colour at alpha 120
// so that the panels and words stand out from it.
image select_backdrop(studio& s)
{
    image art = art_canvas(s.colours("void"));
    cave_backdrop(art, mood(s.colours, 3), 77);
    image screen = to_screen(art);
    screen.fill_rect(0, 0, 640, 480, with_alpha(s.colours("void"), 120));
    return screen;
}

void heading(studio& s, image& screen)
{
    const section& t = s.texts["select"];
    const palette& p = s.colours;
    s.face.draw(screen, t.get("heading"), 320, 22, {30, p("white"), p("void"), 3, align::centre});
    s.face.draw(screen, t.get("en_heading"), 320, 64, {14, p("amber"), p("void"), 2, align::centre});
    s.face.draw(screen, t.get("hint"), 320, 420, {16, p("ice"), p("void"), 2, align::centre});
    s.face.draw(screen, t.get("hint_en"), 320, 446, {12, p("sky"), p("void"), 2, align::centre});
}

// The chosen look takes precedence over the offered one. A locked entry shows the shared "locked"
// text instead of its own name and gets no English line, so its name is not given away.
void entry_button(studio& s, image& screen, int entry, bool offered, bool chosen)
{
    const section& t = s.texts["select"];
    const palette& p = s.colours;
    int y = entry_top(entry);
    rgba fill = chosen ? p("dusk") : offered ? p("night") : p("void");
    rgba edge = chosen ? p("amber") : p("rock0");
    rgba light = chosen ? p("gold") : offered ? p("deep") : p("rock1");
    panel(screen, list_x, y, list_w, entry_h, fill, edge, light);
    std::string key = "entry" + std::to_string(entry);
    std::string ja = offered ? t.get(key) : t.get("locked");
    // Locked entries are greyed, yet still readable; the words keep clear of the chosen frame's gold line.
    rgba ink = chosen ? p("gold") : offered ? p("white") : p("ash");
    s.face.draw(screen, ja, list_x + 46, y + 9, {20, ink, p("void"), 2, align::left});
    if (offered)
        s.face.draw(screen, t.get(key + "_en"), list_x + 46, y + 32,
                    {11, chosen ? p("amber") : p("sky"), p("void"), 1, align::left});
    // The eight columns shrink from 16 to 2 pixels around the entry's middle, which makes an
    // arrowhead pointing right at the words.
    if (chosen)
        for (int k = 0; k < 8; ++k)
            screen.fill_rect(list_x + 12 + k, y + entry_h / 2 - 8 + k, 2, 16 - 2 * k, p("gold"));
    else if (!offered) screen.fill_rect(list_x + 14, y + entry_h / 2 - 4, 10, 8, p("rock2"));
}

// The window beside the list tells about the chosen entry.
void parts_window(studio& s, image& screen)
{
    const section& t = s.texts["select"];
    const palette& p = s.colours;
    // Takes cells 2, 9, 16 and 23 of the parts sheet, centred at x = 320, 396, 472 and 548.
    for (int i = 0; i < 4; ++i)
        place_sprite(screen, s.sprites.cell("media/item/parts.png", i * 7 + 2, 64, 64), window_x + 70 + i * 76,
                     window_y + 64, 1);
    // Left plain and dark: the game writes the count in yellow with its top left at (265, 241).
    screen.fill_rect(window_x + 8, 232, window_w - 16, 34, p("void"));
    s.face.draw(screen, t.get("parts_note"), window_x + window_w / 2, 284,
                {17, p("white"), p("void"), 2, align::centre});
    s.face.draw(screen, t.get("parts_note_en"), window_x + window_w / 2, 310,
                {13, p("ice"), p("void"), 2, align::centre});
}

void stage_window(studio& s, image& screen, int entry)
{
    const section& t = s.texts["select"];
    const palette& p = s.colours;
    // A small view of the stage's cave in its own mood.
    image art(168, 64, p("void"));
    // The cave is painted on a full canvas and a 168 by 64 piece is cut from it, exactly the size
    // of art, so the view is filled to its edges.
    image cave = art_canvas(p("void"));
    cave_backdrop(cave, mood(p, entry - 1), 500 + entry);
    draw(art, crop(cave, 70, 90, 168, 64), 0, 0);
    image view = to_screen(art);
    draw(screen, view, window_x + 15, window_y + 14);
    screen.frame_rect(window_x + 15, window_y + 14, view.width, view.height, p("rock3"));
    // Rows 0 and 3 are empty because entry 0 has the parts window and entry 3 shows the boss. The
    // table of cells below stops at row 2, so entry 3 must stay in the boss branch; a further
    // stage needs a row in both tables.
    static const char* const residents[4][3] = {
        {},
        {"media/enemy/enemy0.png", "media/enemy/enemy4.png", "media/enemy/enemy1.png"},
        {"media/enemy/enemy2.png", "media/enemy/enemy3.png", "media/enemy/enemy0.png"},
        {}};
    if (entry == 3) {
        place_sprite(screen, s.sprites.cell("media/enemy/boss1.png", 0, 128, 128), window_x + window_w / 2,
                     window_y + 78, 1);
    } else {
        static const int cells[3][3] = {{}, {3, 0, 5}, {1, 40, 9}};
        // The three centres fall at x = 330, 433 and 536, with the middle one on the window's
        // centre line.
        for (int k = 0; k < 3; ++k)
            place_sprite(screen, s.sprites.cell(residents[entry][k], cells[entry][k], 64, 64), window_x + 80 + k * 103,
                         window_y + 104, 1);
    }
    // Entry 2 reads name2, name2_en, about2 and about2_en. A key missing from the texts gives "",
    // which draws nothing and raises no error.
    std::string n = std::to_string(entry);
    s.face.draw(screen, t.get("name" + n), window_x + window_w / 2, window_y + 158,
                {24, p("gold"), p("void"), 2, align::centre});
    s.face.draw(screen, t.get("name" + n + "_en"), window_x + window_w / 2, window_y + 190,
                {13, p("amber"), p("void"), 2, align::centre});
    s.face.draw(screen, t.get("about" + n), window_x + window_w / 2, window_y + 214,
                {15, p("white"), p("void"), 2, align::centre});
    s.face.draw(screen, t.get("about" + n + "_en"), window_x + window_w / 2, window_y + 240,
                {12, p("ice"), p("void"), 1, align::centre});
}

// The order is back to front: the panel has to come before the window's contents or it would cover
// them. Text is drawn straight onto the picture that is saved, since save finds the lines by that
// object's address.
void select_picture(studio& s, int row, int chosen)
{
    const palette& p = s.colours;
    image screen = select_backdrop(s);
    heading(s, screen);
    for (int entry = 0; entry < 4; ++entry) entry_button(s, screen, entry, entry <= row, entry == chosen);
    panel(screen, window_x, window_y, window_w, window_h, with_alpha(p("night"), 235), p("rock0"), p("dusk"));
    if (chosen == 0) parts_window(s, screen);
    else stage_window(s, screen, chosen);
    // The name counts entries from 1 while chosen counts from 0: row 2 with entry 0 chosen is
    // stage2-1.png.
    s.save(screen, "media/back/stage" + std::to_string(row) + "-" + std::to_string(chosen + 1) + ".png");
}

}  // namespace

// Paints 2 + 3 + 4 = 9 pictures. The choice stops at row, so a locked entry is not shown as
// chosen.
void paint_stage_select(studio& s)
{
    // File stageR-E: progress R - 1, so R + 1 entries, with entry E - 1 chosen.
    for (int row = 1; row <= 3; ++row)
        for (int chosen = 0; chosen <= row; ++chosen) select_picture(s, row, chosen);
}
