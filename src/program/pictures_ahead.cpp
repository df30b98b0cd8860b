#include "program/pictures_ahead.h"

#include "program/scenes.h"

namespace {

using list_maker = std::vector<int> (*)(int frame);

// By scene_number. The restart shows nothing and leads to the title at once.
constexpr list_maker scene_lists[scene_count] = {
    title_pictures_ahead,    story_pictures_ahead,       stage_select_pictures_ahead,
    play_pictures_ahead,     stage_clear_pictures_ahead, game_over_pictures_ahead,
    epilogue_pictures_ahead, ending_pictures_ahead,      title_pictures_ahead,
};

}  // namespace

std::vector<int> pictures_ahead(int scene, int scene_frame)
{
    if (scene < 0 || scene >= scene_count) return {};
    return scene_lists[scene](scene_frame);
}
