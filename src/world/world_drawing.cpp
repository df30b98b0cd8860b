// One picture of the stage: background and walls, shots, enemies, items, the
// arrow toward the nearest part, the player with its gauge, the parts count.
#include "world/world_drawing.h"

#include <algorithm>
#include <string>

#include "enemy/enemy.h"
#include "item/item.h"
#include "kit/kit.h"
#include "player/bullet.h"
#include "player/player.h"
#include "services/media.h"
#include "services/screen.h"
#include "services/text.h"
#include "world/view.h"
#include "world/world.h"

namespace {

void draw_bullets(const std::list<bullet>& shots, point2 origin)
{
    for (const bullet& shot : shots) {
        // The position is the picture's centre, moved from world to screen by subtracting the
        // camera's corner; the picture is drawn at twice its size.
        DrawRotaGraphF(shot.x - origin.x, shot.y - origin.y, 2.0, shot.angle, bullet_images[shot.kind], TRUE, FALSE);
    }
}

void draw_background(const world& w, point2 origin)
{
    // The index picks a picture from background_images; one out of range skips the background,
    // while draw_map still draws the walls.
    if (w.stage_index < 0 || w.stage_index >= stage_count) return;
    screen_offset offset = background_offset(origin);
    DrawGraph(offset.x, offset.y, background_images[w.stage_index], FALSE);
}

}  // namespace

// The block of cells around the player that draw_map visits, clamped to the map and with exclusive
// ends. On a map wide enough, a player in column 15 gives columns 5 to 24.
cell_window map_cell_window()
{
    int c = cell_of(player.x);
    int r = cell_of(player.y);
    cell_window window;
    window.first_column = std::max(0, static_cast<int>(static_cast<float>(c) - 10.0f));
    window.end_column = std::min(map_columns, static_cast<int>(static_cast<float>(c) + 10.0f));
    // The cast drops the half: from row 20, 12.5 becomes 12 and 27.5 becomes 27, so rows 12 to 26
    // are visited.
    window.first_row = std::max(0, static_cast<int>(static_cast<float>(r) - 7.5f));
    window.end_row = std::min(map_rows, static_cast<int>(static_cast<float>(r) + 7.5f));
    return window;
}

void draw_map()
{
    if (!current_world) return;
    const world& w = *current_world;
    point2 origin = view_origin();
    // Drawn without transparency, so it has to come before the walls or it would cover them.
    draw_background(w, origin);
    cell_window window = map_cell_window();
    for (int row = window.first_row; row < window.end_row; ++row) {
        for (int column = window.first_column; column < window.end_column; ++column) {
            if (!w.is_wall(row, column)) continue;
            DrawGraphF(static_cast<float>(column * cell_size) - origin.x,
                       static_cast<float>(row * cell_size) - origin.y, wall_image, TRUE);
        }
    }
}

void draw_parts_arrow()
{
    constexpr double pi = 3.141592653589793;
    constexpr int arrow_reach = 100;  // from the screen's centre to the arrow's
    unsigned int black = GetColor(0, 0, 0);
    float dx = std::abs(parts_target.x - player.x);
    float dy = std::abs(parts_target.y - player.y);
    int x, y;
    double angle;
    if (dy > dx) {
        bool above = player.y > parts_target.y;
        x = screen_centre_x, y = screen_centre_y + (above ? -arrow_reach : arrow_reach), angle = above ? 0.0 : pi;
    } else {
        bool right = parts_target.x > player.x;
        x = screen_centre_x + (right ? arrow_reach : -arrow_reach), y = screen_centre_y,
        angle = right ? 1.5707963267948966 : 4.71238898038469;
    }
    DrawRotaGraph(x, y, 1.0, angle, arrow_image, TRUE, FALSE);
    draw_text(x + 8, y + 8, black, font_small, line_text(line_parts_arrow));
}

void draw_world()
{
    if (!current_world) return;
    const world& w = *current_world;
    point2 origin = view_origin();
    draw_map();
    draw_bullets(w.enemy_bullets, origin);
    draw_bullets(player_bullets, origin);
    for (const auto& foe : w.enemies) foe->draw();
    // The parts choose the arrow's target while they are drawn, so they go first.
    for (const auto& thing : w.items) thing->draw();
    draw_parts_arrow();
    draw_player();
    draw_text(10, 50, GetColor(0, 0, 0), font_small, line_text(line_parts_left, w.parts_left));
}

std::vector<int> stage_pictures(int stage_index)
{
    std::vector<int> pictures;
    if (stage_index >= 0 && stage_index < stage_count) pictures.push_back(background_images[stage_index]);
    pictures.push_back(wall_image);
    for (const std::vector<int>& strip : player_strips) pictures.insert(pictures.end(), strip.begin(), strip.end());
    pictures.insert(pictures.end(), {gauge_image, air_image, arrow_image});
    pictures.insert(pictures.end(), std::begin(parts_images), std::end(parts_images));
    for (int kind = 0; kind < enemy_kind_count; ++kind) {
        if (enemy_kinds[kind].lair_only && stage_index != boss_stage_index) continue;
        for (const std::vector<int>& animation : enemy_anims[kind])
            pictures.insert(pictures.end(), animation.begin(), animation.end());
    }
    pictures.insert(pictures.end(), std::begin(bullet_images), std::end(bullet_images));
    return pictures;
}
