/*
 * Forwards to the scene's row in scene_rows; an unknown scene gives an empty list.
 */
#include "program/pictures_ahead.h"

#include "program/scene_rows.h"

std::vector<int> pictures_ahead(int scene, int scene_frame)
{
    if (scene < 0 || scene >= scene_count) return {};
    return scene_rows[static_cast<std::size_t>(scene)].pictures_ahead(scene_frame);
}
