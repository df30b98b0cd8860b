// The camera keeps the player at the screen's centre until the map's border
// would come into view.
#include "world/view.h"

#include "player/player.h"
#include "services/screen.h"
#include "world/world.h"

namespace {

float camera_axis(float centre, float map_size, float screen_size)
{
    if (centre >= map_size - screen_size / 2) return map_size - screen_size;
    if (centre < screen_size / 2) return 0;
    return centre - screen_size / 2;
}

}  // namespace

point2 view_origin()
{
    float w = static_cast<float>(map_columns * cell_size);
    float h = static_cast<float>(map_rows * cell_size);
    return {camera_axis(player.x, w, screen_width), camera_axis(player.y, h, screen_height)};
}

screen_offset background_offset(point2 origin)
{
    float w = static_cast<float>(map_columns * cell_size);
    float h = static_cast<float>(map_rows * cell_size);
    screen_offset offset;
    // The background scrolls slower than the map: across the whole map it
    // moves by its own extra size only.
    if (w > 0) offset.x = static_cast<int>(-origin.x * screen_width / w);
    if (h > 0) offset.y = static_cast<int>(-origin.y * screen_height / h);
    return offset;
}
