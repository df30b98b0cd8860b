/*
 * Paints the paused screen in layers: a black veil over the last frame, a bordered panel, then
 * three centred lines. set_up_pause_panel hands the painter to the kit, and the fonts are made on
 * the first painting. pause_panel_lines reports the same constants the painter draws, so the two
 * lists must change together.
 */
#include "program/pause_panel.h"

#include "kit/kit.h"
#include "kit/pause_painter.h"
#include "services/palette.h"
#include "services/screen.h"

namespace {

constexpr const char* heading_line = "一時停止 / Paused";
constexpr const char* key_lines[] = {"Esc: resume · Q: quit", "Pad: Start resumes · Back quits"};
constexpr int heading_size = 24, key_line_size = 16;
constexpr int heading_top = 14, key_line_tops[] = {52, 78};  // from the panel's top
constexpr int panel_width = 360, panel_height = 112, edge_width = 3;
constexpr int dim_alpha = 128;  // the last frame at half its light

// Made on the first pause, so that a game never paused opens no font for it.
int heading_font = -1, key_line_font = -1;

void open_fonts()
{
    // Set before the attempt, so a failed font is neither retried nor logged again on each paused
    // frame.
    static bool tried = false;
    if (tried) return;
    tried = true;
    heading_font = CreateFontToHandle(nullptr, heading_size, -1);
    key_line_font = CreateFontToHandle(nullptr, key_line_size, -1);
    if (heading_font < 0 || key_line_font < 0) kit::log("the pause panel has no font for its words");
}

void write_centred(int font, const char* text, int top, unsigned int colour)
{
    // A font that could not be made drops its own lines only; the panel still appears.
    if (font < 0) return;
    const int width = GetDrawFormatStringWidthToHandle(font, text);
    DrawFormatStringToHandle(screen_centre_x - width / 2, top, colour, font, text);
}

}  // namespace

void set_up_pause_panel() { kit::set_pause_painter(paint_pause_panel); }

void paint_pause_panel()
{
    // The last frame may have left another brightness, which would tint the panel.
    SetDrawBright(255, 255, 255);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, dim_alpha);
    DrawBox(0, 0, screen_width, screen_height, GetColor(0, 0, 0), TRUE);
    // Without this the panel would be blended at half strength too.
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    const int left = (screen_width - panel_width) / 2, top = (screen_height - panel_height) / 2;
    DrawBox(left, top, left + panel_width, top + panel_height, palette::ice, TRUE);
    DrawBox(left + edge_width, top + edge_width, left + panel_width - edge_width, top + panel_height - edge_width,
            palette::night, TRUE);
    open_fonts();
    write_centred(heading_font, heading_line, top + heading_top, palette::white);
    for (int i = 0; i < 2; ++i) write_centred(key_line_font, key_lines[i], top + key_line_tops[i], palette::ice);
}

std::vector<pause_panel_line> pause_panel_lines()
{
    return {{heading_line, heading_size}, {key_lines[0], key_line_size}, {key_lines[1], key_line_size}};
}
