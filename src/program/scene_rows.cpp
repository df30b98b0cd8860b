#include "program/scene_rows.h"

#include "program/pictures_ahead.h"
#include "services/tables.h"

// By scene_number. The restart shows nothing and leads to the title at once,
// so what it will draw is the title's.
constexpr std::array<scene_row, scene_count> scene_rows = one_row_each<scene_row, scene_count>({
    {"title", &game::title, title_pictures_ahead},
    {"story", &game::story, story_pictures_ahead},
    {"stage_select", &game::stage_select, stage_select_pictures_ahead},
    {"play", &game::play, play_pictures_ahead},
    {"stage_clear", &game::stage_clear, stage_clear_pictures_ahead},
    {"game_over", &game::game_over, game_over_pictures_ahead},
    {"epilogue", &game::epilogue, epilogue_pictures_ahead},
    {"ending", &game::ending, ending_pictures_ahead},
    {"restart", &game::restart, title_pictures_ahead},
});

const char* scene_name(int scene)
{
    if (scene < 0 || scene >= scene_count) return "no scene";
    return scene_rows[static_cast<std::size_t>(scene)].name;
}
