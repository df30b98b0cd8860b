// Air tanks and ship parts: their kinds and pictures, what picking one up
// does, when the player touches one, and how each is drawn.
#include "item/item.h"

#include "kit/kit.h"
#include "player/player.h"
#include "services/tables.h"
#include "world/world.h"

// In the order of item_kind_id.
const std::array<item_kind, item_kind_count> item_kinds = one_row_each<item_kind, item_kind_count>({
    {.name = "空気缶（小）", .width = 64.0f, .height = 64.0f},
    {.name = "空気缶（大）", .width = 64.0f, .height = 128.0f},
    {.name = "パーツ", .width = 64.0f, .height = 64.0f},
});
int item_images[item_kind_count] = {};
int air_image = 0;
int parts_images[part_picture_count] = {};
int arrow_image = 0;
point2 parts_target = no_parts_target;
int parts_collected = 0;

namespace {

constexpr int small_tank_air = 500;
constexpr int big_tank_air = full_air;

// parts.png: 64-pixel pictures, ten to a row.
constexpr int parts_sheet_across = 10, parts_sheet_down = 4, part_picture_size = 64;
// The big tank's picture stands two cells tall.
constexpr float big_tank_picture_height = 128;

float distance_squared_to_player(float x, float y)
{
    float dx = x - player.x, dy = y - player.y;
    return dx * dx + dy * dy;
}

}  // namespace

void load_item_media()
{
    air_image = LoadGraph("media/item/air.png", FALSE);
    item_images[small_tank_kind] = air_image;
    item_images[big_tank_kind] = air_image;
    item_images[part_kind] = 0;
    LoadDivGraph("media/item/parts.png", part_picture_count, parts_sheet_across, parts_sheet_down, part_picture_size,
                 part_picture_size, parts_images, FALSE);
    arrow_image = LoadGraph("media/item/arrow.png", FALSE);
}

item::item(int k, float px, float py) : x(px), y(py), kind(k) {}

item::~item() = default;

void item::draw()
{
    point2 origin = view_origin();
    DrawRotaGraphF(x - origin.x, y - origin.y, 1.0, 0.0, item_images[kind], TRUE, FALSE);
}

bool item::touches(float player_x, float player_y) const
{
    return cell_of(x) == cell_of(player_x) && cell_of(y) == cell_of(player_y);
}

void bombe_small::pick_up() { refill_air(small_tank_air); }

void bombe_big::pick_up() { refill_air(big_tank_air); }

// The big tank stands two cells tall: its picture ends at its centre.
void bombe_big::draw()
{
    point2 origin = view_origin();
    float sx = x - origin.x, sy = y - origin.y;
    float half_width = item_kinds[kind].width / 2;
    DrawExtendGraphF(sx - half_width, sy - big_tank_picture_height, sx + half_width, sy, item_images[kind], TRUE);
}

bool bombe_big::touches(float player_x, float player_y) const
{
    int row = cell_of(y), player_row = cell_of(player_y);
    return cell_of(x) == cell_of(player_x) && (player_row == row || player_row == row - 1);
}

void parts::pick_up()
{
    ++parts_collected;
    parts_target = no_parts_target;
    if (current_world) --current_world->parts_left;
}

// Each part claims the arrow when it is strictly nearer than the current
// target, so the arrow settles on the nearest part.
void parts::draw()
{
    const bool no_target = parts_target.x < 0 || parts_target.y < 0;
    if (no_target || distance_squared_to_player(parts_target.x, parts_target.y) > distance_squared_to_player(x, y)) {
        parts_target = {x, y};
    }
    if (picture_index < 0 || picture_index >= part_picture_count) return;
    point2 origin = view_origin();
    DrawRotaGraphF(x - origin.x, y - origin.y, 1.0, 0.0, parts_images[picture_index], TRUE, FALSE);
}
