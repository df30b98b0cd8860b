#include "program/watch_overlay.h"

#include <algorithm>

#include "kit/kit.h"
#include "program/replay_watch.h"
#include "program/scenes.h"
#include "services/palette.h"
#include "services/screen.h"

namespace {

constexpr int text_size = 16, line_height = 18;
constexpr int band_height = 44, bar_left = 16, bar_right = screen_width - 16, bar_height = 6;
constexpr int band_alpha = 208;
constexpr unsigned int played_colour = palette::ice, unplayed_colour = 0x3a4060, mark_colour = palette::white;
constexpr unsigned int desync_colour = 0xc0392b;

int overlay_font()
{
    static int font = -2;
    if (font == -2) font = CreateFontToHandle(nullptr, text_size, -1);
    return font;
}

int bar_x(const replay_watch& watch, std::int64_t frame)
{
    const std::int64_t last = std::max<std::int64_t>(watch.frames() - 1, 1);
    return bar_left + static_cast<int>((bar_right - bar_left) * std::clamp<std::int64_t>(frame, 0, last) / last);
}

void shade(int left, int top, int right, int bottom, unsigned int colour, int alpha)
{
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, alpha);
    DrawBox(left, top, right, bottom, colour, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
}

void write(int x, int y, unsigned int colour, const std::string& text)
{
    if (overlay_font() >= 0) DrawFormatStringToHandle(x, y, colour, overlay_font(), text.c_str());
}

std::string status_line(const replay_watch& watch)
{
    const std::int64_t shown = std::max<std::int64_t>(watch.shown_frame(), 0);
    std::string line = replay_time_text(shown + 1) + " / " + replay_time_text(watch.frames());
    line += "   frame " + std::to_string(shown) + "   " + watch_speed_names[watch.speed()];
    line += watch.paused() ? "   paused" : "   playing";
    return line;
}

std::string desync_line(const replay_watch& watch)
{
    const replay_check& check = watch.check();
    if (!check.differs() || watch.shown_frame() < check.first_differing_frame()) return "";
    return "Differs from the recording after frame " + std::to_string(check.first_differing_frame()) + ": " +
           check.what_differs();
}

std::vector<std::string> help_lines()
{
    std::vector<std::string> lines(3);
    int row_number = 0;
    for (const watch_control_row& row : watch_control_rows) {
        std::string& line = lines[static_cast<std::size_t>(row_number++ % 3)];
        line += (line.empty() ? "" : "   ") + std::string(row.keys_words) + ": " + row.words;
    }
    lines.push_back("Click the bar: that frame   Esc: pause the program (Q quits)");
    return lines;
}

void paint_bar(const replay_watch& watch)
{
    const int band_top = screen_height - band_height;
    const int bar_top = band_top + 8;
    shade(0, band_top, screen_width, screen_height, palette::night, band_alpha);
    DrawBox(bar_left, bar_top, bar_right, bar_top + bar_height, unplayed_colour, TRUE);
    DrawBox(bar_left, bar_top, bar_x(watch, watch.shown_frame()), bar_top + bar_height, played_colour, TRUE);
    for (const scene_mark& mark : watch.outline().marks()) {
        const int x = bar_x(watch, mark.frame);
        const bool stage_begins = mark.scene == scene_play;
        DrawBox(x, bar_top - (stage_begins ? 6 : 3), x + 1, bar_top + bar_height, mark_colour, TRUE);
        if (stage_begins) write(x + 2, bar_top - 19, mark_colour, std::to_string(mark.stage));
    }
    const replay_check& check = watch.check();
    if (check.differs()) {
        const int x = bar_x(watch, check.first_differing_frame());
        DrawBox(x - 1, bar_top - 4, x + 2, bar_top + bar_height + 4, desync_colour, TRUE);
    }
    write(bar_left, bar_top + bar_height + 6, palette::white, status_line(watch));
}

}  // namespace

std::int64_t frame_on_seek_bar(const replay_watch& watch, int x, int y)
{
    if (y < screen_height - band_height || y >= screen_height || x < 0 || x >= screen_width) return -1;
    const std::int64_t last = std::max<std::int64_t>(watch.frames() - 1, 0);
    return std::clamp<std::int64_t>(last * (x - bar_left) / (bar_right - bar_left), 0, last);
}

std::vector<std::string> watch_overlay_lines(const replay_watch& watch)
{
    std::vector<std::string> lines;
    if (std::string desync = desync_line(watch); !desync.empty()) lines.push_back(desync);
    if (!watch.controls_shown()) return lines;
    for (const std::string& line : help_lines()) lines.push_back(line);
    lines.push_back(status_line(watch));
    return lines;
}

void paint_watch_overlay(const replay_watch& watch)
{
    SetDrawBright(255, 255, 255);
    int top = 6;
    if (std::string desync = desync_line(watch); !desync.empty()) {
        // Two lines: what differs can be long.
        const std::size_t colon = desync.find(": ");
        shade(0, 0, screen_width, top + 2 * line_height + 4, desync_colour, 220);
        write(8, top, palette::white, desync.substr(0, colon + 1));
        if (colon != std::string::npos) write(8, top + line_height, palette::white, "  " + desync.substr(colon + 2));
        top += 2 * line_height + 8;
    }
    if (!watch.controls_shown()) return;
    const std::vector<std::string> help = help_lines();
    shade(0, top - 4, screen_width, top + line_height * static_cast<int>(help.size()) + 2, palette::night, band_alpha);
    for (const std::string& line : help) {
        write(8, top, palette::ice, line);
        top += line_height;
    }
    paint_bar(watch);
}
