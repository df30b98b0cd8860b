// Drawing pictures and boxes on the back screen. Plain placements are the
// kit's own copies (placements.cpp), else SDL's blits; anything scaled, turned or distorted goes through
// SDL_RenderGeometry, which rasterises only the visible pixels of a turned
// picture. An upright scaled picture is the exception: SDL copies it whole
// (see copy_on_screen_part), so one reaching off the screen is cut down first.
#include <algorithm>
#include <cmath>

#include "kit/maths.h"
#include "kit/video/pictures.h"
#include "kit/video/placements.h"

namespace {

using namespace kit::detail;

bool cutting_scaled_copies = true;

struct point {
    double x, y;
};

// Beyond this a position cannot reach the screen (and would not fit an int).
bool reasonable(double v) { return std::isfinite(v) && std::fabs(v) < 1e7; }

// SDL would truncate toward zero and sprites would stick at the left and top edges.
// A position far off the screen is drawn nowhere: held there, it and a
// picture's size never overflow an int (nor does a position that is no number).
int pixel_floor(double v)
{
    constexpr double far_off = 1 << 30;
    if (!(v > -far_off)) return -(1 << 30);
    return v < far_off ? static_cast<int>(std::floor(v)) : 1 << 30;
}

void prepare(SDL_Texture* texture, bool transparent, Uint8 alpha)
{
    const draw_state& s = current_draw_state();
    bool blend = transparent || alpha < 255;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureColorMod(texture, s.red, s.green, s.blue);
}

int blit(double x, double y, int handle, int transparent, bool mirrored)
{
    Uint8 alpha = effective_alpha();
    picture_view view;
    if (alpha == 0 || !reasonable(x) || !reasonable(y)) return 0;
    if (!find_picture(handle, transparent != FALSE, mirrored, view)) return -1;
    prepare(view.texture, transparent != FALSE, alpha);
    SDL_Rect target{pixel_floor(x), pixel_floor(y), view.cell.w, view.cell.h};
    if (drawing_skipped()) return 0;
    if (place_ourselves(view.texture, view.cell, target, transparent != FALSE, alpha)) return 0;
    return SDL_RenderCopy(screen_renderer(), view.texture, &view.cell, &target);
}

constexpr double screen_w = screen_width, screen_h = screen_height;

bool upright_rectangle(const point (&corner)[4])
{
    return corner[0].y == corner[1].y && corner[2].y == corner[3].y && corner[0].x == corner[3].x &&
           corner[1].x == corner[2].x && corner[0].x < corner[1].x && corner[0].y < corner[3].y;
}

bool reaches_past_screen(const point (&corner)[4])
{
    return corner[0].x < -screen_w || corner[1].x > 2 * screen_w || corner[0].y < -screen_h ||
           corner[3].y > 2 * screen_h;
}

// SDL's software renderer walks the whole of a scaled picture, seen or not: the
// ending's thirty-fold zoom would take seconds. Only the texels that reach the
// screen are copied, to where they would have landed.
int draw_visible_part(const point (&corner)[4], int handle, int transparent, bool mirrored)
{
    picture_view view;
    if (!find_picture(handle, transparent != FALSE, mirrored, view)) return -1;
    const double left = corner[0].x, top = corner[0].y;
    const double texel_w = (corner[1].x - left) / view.cell.w, texel_h = (corner[3].y - top) / view.cell.h;
    auto first_texel = [](double from, double size, int count) {
        return std::clamp(static_cast<int>(std::floor(-from / size)), 0, count);
    };
    auto end_texel = [](double from, double size, double edge, int count) {
        return std::clamp(static_cast<int>(std::ceil((edge - from) / size)), 0, count);
    };
    const int u0 = first_texel(left, texel_w, view.cell.w), u1 = end_texel(left, texel_w, screen_w, view.cell.w);
    const int v0 = first_texel(top, texel_h, view.cell.h), v1 = end_texel(top, texel_h, screen_h, view.cell.h);
    if (u1 <= u0 || v1 <= v0) return 0;
    prepare(view.texture, transparent != FALSE, effective_alpha());
    SDL_Rect source{view.cell.x + u0, view.cell.y + v0, u1 - u0, v1 - v0};
    SDL_FRect target{float(left + u0 * texel_w), float(top + v0 * texel_h), float((u1 - u0) * texel_w),
                     float((v1 - v0) * texel_h)};
    if (drawing_skipped()) return 0;
    return SDL_RenderCopyF(screen_renderer(), view.texture, &source, &target);
}

// SDL's software renderer turns an upright textured quad into a scaled copy, and
// a scaled copy reaching off its surface is enlarged whole into a scratch surface
// of the copy's size before the part on the surface is blitted: a 2x or 3x zoom
// of a screen-sized picture walks four or nine screenfuls. The copy is cut to the
// texels around the screen instead, still reaching off it where the whole did so
// that SDL goes the same scratch-surface way, and only where SDL's nearest
// sampling (16.16 fixed point) gives every pixel of the part the texel the whole
// copy gave it: the frame stays the same to the pixel. Whole-number zooms (the
// ending's) always pass; most others are left whole, as costly as before.
struct span {
    int from = 0, size = 0;
};

struct copy_rects {
    span source_x, source_y, target_x, target_y;
};

int nearest_texel(span source, int target_size, int pixel)
{
    const Uint32 step = (Uint32(source.size) << 16) / Uint32(target_size);
    return source.from + int((step / 2 + Uint32(pixel) * step) >> 16);
}

// The texels of one axis that land on the screen's pixels and the one beyond
// each edge, with the pixels the whole copy gives them; false if the part would
// sample differently.
bool cut_axis(span source, span target, int screen, span& source_part, span& target_part)
{
    const int first = std::max(0, -1 - target.from), last = std::min(target.size, screen + 1 - target.from);
    if (first >= last) return false;
    const int u0 = nearest_texel(source, target.size, first), u1 = nearest_texel(source, target.size, last - 1) + 1;
    int j0 = first, j1 = last;
    while (j0 > 0 && nearest_texel(source, target.size, j0 - 1) >= u0) --j0;
    while (j1 < target.size && nearest_texel(source, target.size, j1) < u1) ++j1;
    source_part = {u0, u1 - u0};
    target_part = {target.from + j0, j1 - j0};
    for (int j = j0; j < j1; ++j)
        if (nearest_texel(source_part, target_part.size, j - j0) != nearest_texel(source, target.size, j)) return false;
    return true;
}

// The whole copy as SDL derives it from the quad's floats (truncating, as it does).
copy_rects whole_copy(const SDL_Vertex (&vertex)[4], int texture_w, int texture_h)
{
    const int sx = int(vertex[0].tex_coord.x * float(texture_w)), sy = int(vertex[0].tex_coord.y * float(texture_h));
    const int sw = int(vertex[2].tex_coord.x * float(texture_w) - float(sx));
    const int sh = int(vertex[2].tex_coord.y * float(texture_h) - float(sy));
    const float dx = vertex[0].position.x, dy = vertex[0].position.y;
    return copy_rects{
        {sx, sw}, {sy, sh}, {int(dx), int(vertex[2].position.x - dx)}, {int(dy), int(vertex[2].position.y - dy)}};
}

bool scaled_off_screen(const copy_rects& c)
{
    if (c.source_x.size <= 0 || c.source_y.size <= 0 || c.target_x.size <= 0 || c.target_y.size <= 0) return false;
    const bool scaled = c.source_x.size != c.target_x.size || c.source_y.size != c.target_y.size;
    const bool off = c.target_x.from < 0 || c.target_y.from < 0 || c.target_x.from + c.target_x.size > screen_w ||
                     c.target_y.from + c.target_y.size > screen_h;
    return scaled && off;
}

// The texture carries prepare()'s tint and alpha. Returns false to leave the whole copy to SDL.
bool copy_on_screen_part(SDL_Texture* texture, const SDL_Vertex (&vertex)[4], int texture_w, int texture_h, int& result)
{
    const copy_rects whole = whole_copy(vertex, texture_w, texture_h);
    copy_rects part;
    if (!scaled_off_screen(whole) ||
        !cut_axis(whole.source_x, whole.target_x, int(screen_w), part.source_x, part.target_x) ||
        !cut_axis(whole.source_y, whole.target_y, int(screen_h), part.source_y, part.target_y))
        return false;
    const SDL_Rect source{part.source_x.from, part.source_y.from, part.source_x.size, part.source_y.size};
    const SDL_FRect target{float(part.target_x.from), float(part.target_y.from), float(part.target_x.size),
                           float(part.target_y.size)};
    result = drawing_skipped() ? 0 : SDL_RenderCopyF(screen_renderer(), texture, &source, &target);
    return true;
}

// Maps the picture onto four corners: top left, top right, bottom right, bottom left.
int draw_quad(const point (&corner)[4], int handle, int transparent, bool mirrored)
{
    Uint8 alpha = effective_alpha();
    if (alpha == 0) return 0;
    for (const point& p : corner)
        if (!reasonable(p.x) || !reasonable(p.y)) return 0;
    if (upright_rectangle(corner) && reaches_past_screen(corner))
        return draw_visible_part(corner, handle, transparent, mirrored);
    picture_view view;
    if (!find_picture(handle, transparent != FALSE, false, view)) return -1;
    prepare(view.texture, transparent != FALSE, alpha);
    int texture_w = 0, texture_h = 0;
    SDL_QueryTexture(view.texture, nullptr, nullptr, &texture_w, &texture_h);
    float left = float(view.cell.x) / float(texture_w), right = float(view.cell.x + view.cell.w) / float(texture_w);
    float top = float(view.cell.y) / float(texture_h), bottom = float(view.cell.y + view.cell.h) / float(texture_h);
    if (mirrored) std::swap(left, right);
    const draw_state& s = current_draw_state();
    SDL_Color tint{s.red, s.green, s.blue, alpha};
    const SDL_FPoint uv[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = SDL_Vertex{{float(corner[i].x), float(corner[i].y)}, tint, uv[i]};
    int copied = 0;
    if (cutting_scaled_copies && !mirrored && upright_rectangle(corner) &&
        copy_on_screen_part(view.texture, vertices, texture_w, texture_h, copied))
        return copied;
    SDL_SetTextureAlphaMod(view.texture, 255);
    SDL_SetTextureColorMod(view.texture, 255, 255, 255);
    static const int triangles[6] = {0, 1, 2, 0, 2, 3};
    if (drawing_skipped()) return 0;
    return SDL_RenderGeometry(screen_renderer(), view.texture, vertices, 4, triangles, 6);
}

int draw_rotated(double x, double y, double scale, double angle, int handle, int transparent, int turn)
{
    picture_view view;
    if (!find_picture(handle, transparent != FALSE, false, view)) return -1;
    if (scale == 1.0 && angle == 0.0)
        return blit(x - view.cell.w / 2.0, y - view.cell.h / 2.0, handle, transparent, turn != FALSE);
    const double half_w = view.cell.w * scale / 2.0, half_h = view.cell.h * scale / 2.0;
    const double c = kit::cos(angle), s = kit::sin(angle);
    const point local[4] = {{-half_w, -half_h}, {half_w, -half_h}, {half_w, half_h}, {-half_w, half_h}};
    point corner[4];
    for (int i = 0; i < 4; ++i)
        corner[i] = point{x + local[i].x * c - local[i].y * s, y + local[i].x * s + local[i].y * c};
    return draw_quad(corner, handle, transparent, turn != FALSE);
}

}  // namespace

void kit::detail::cut_scaled_copies(bool on) { cutting_scaled_copies = on; }

int DrawGraph(int x, int y, int handle, int transparent) { return blit(x, y, handle, transparent, false); }

int DrawGraphF(float x, float y, int handle, int transparent) { return blit(x, y, handle, transparent, false); }

int DrawTurnGraphF(float x, float y, int handle, int transparent) { return blit(x, y, handle, transparent, true); }

int DrawExtendGraphF(float x1, float y1, float x2, float y2, int handle, int transparent)
{
    const double left = std::floor(x1), top = std::floor(y1), right = std::floor(x2), bottom = std::floor(y2);
    const point corner[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return draw_quad(corner, handle, transparent, false);
}

int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int transparent, int turn)
{
    return draw_rotated(x, y, scale, angle, handle, transparent, turn);
}

int DrawRotaGraphF(float x, float y, double scale, double angle, int handle, int transparent, int turn)
{
    return draw_rotated(x, y, scale, angle, handle, transparent, turn);
}

int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent)
{
    const point corner[4] = {
        {double(x1), double(y1)}, {double(x2), double(y2)}, {double(x3), double(y3)}, {double(x4), double(y4)}};
    return draw_quad(corner, handle, transparent, false);
}

int DrawBox(int x1, int y1, int x2, int y2, unsigned int colour, int fill)
{
    SDL_Renderer* renderer = screen_renderer();
    Uint8 alpha = effective_alpha();
    if (!renderer) return -1;
    if (alpha == 0) return 0;
    const draw_state& s = current_draw_state();
    SDL_SetRenderDrawColor(renderer, tint(colour >> 16, s.red), tint(colour >> 8, s.green), tint(colour, s.blue),
                           alpha);
    SDL_SetRenderDrawBlendMode(renderer, alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // Corners far outside are pulled in first so the sizes cannot overflow.
    auto near = [](int v) { return std::clamp(v, -16384, 16384); };
    x1 = near(x1), y1 = near(y1), x2 = near(x2), y2 = near(y2);
    SDL_Rect box{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    if (box.w == 0 || box.h == 0 || drawing_skipped()) return 0;
    return fill ? SDL_RenderFillRect(renderer, &box) : SDL_RenderDrawRect(renderer, &box);
}
