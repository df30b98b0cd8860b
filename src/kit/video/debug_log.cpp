// The on-screen debug log: printfDx text, drawn over every frame by ScreenFlip.
#include "kit/kit_internal.h"

namespace {

constexpr std::size_t kept_lines = 256;  // a message printed every frame must not grow forever
constexpr int line_height = 16;

std::vector<std::string> lines;
bool last_line_open = false;  // the last line has no newline yet
int overlay_font = 0;

void append(const char* text)
{
    for (const char* c = text; *c; ++c) {
        if (!last_line_open) {
            lines.emplace_back();
            last_line_open = true;
        }
        if (*c == '\n') last_line_open = false;
        else lines.back() += *c;
    }
    if (lines.size() > kept_lines) lines.erase(lines.begin(), lines.end() - kept_lines);
}

}  // namespace

namespace kit {

const std::vector<std::string>& debug_lines() { return lines; }

void clear_debug_lines()
{
    lines.clear();
    last_line_open = false;
}

}  // namespace kit

namespace kit::detail {

// White text at the top left, the newest lines when more are kept than fit.
void draw_debug_overlay()
{
    if (lines.empty()) return;
    if (overlay_font <= 0) overlay_font = CreateFontToHandle(nullptr, line_height, 1);
    if (overlay_font <= 0) return;
    const draw_state saved = current_draw_state();
    reset_draw_state();
    const std::size_t fit = screen_height / line_height;
    const std::size_t first = lines.size() > fit ? lines.size() - fit : 0;
    for (std::size_t i = first; i < lines.size(); ++i)
        DrawFormatStringToHandle(0, int(i - first) * line_height, GetColor(255, 255, 255), overlay_font,
                                 lines[i].c_str());
    SetDrawBlendMode(saved.blending ? DX_BLENDMODE_ALPHA : DX_BLENDMODE_NOBLEND, saved.alpha);
    SetDrawBright(saved.red, saved.green, saved.blue);
}

void forget_overlay_font() { overlay_font = 0; }

}  // namespace kit::detail

int printfDx(const char* text)
{
    if (!text) return -1;
    append(text);
    return 0;
}
