#include <string>

#include "item/item.h"
#include "kit/kit.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/scenes.h"
#include "services/input.h"
#include "services/media.h"
#include "services/screen.h"
#include "services/text.h"
#include "world/stage.h"

namespace {

// Down is tested first, and only one step is taken per frame.
void move_select_cursor()
{
    if (key_just_pressed(key_code_down) || pov_just_pressed(hat_down)) {
        --select_cursor;
    } else if (key_just_pressed(key_code_up) || pov_just_pressed(hat_up)) {
        ++select_cursor;
    }
}

// Entries 0 to progress + 1 form a ring.
void wrap_select_cursor()
{
    if (select_cursor - 1 > progress) {
        select_cursor = parts_count_entry;
    } else if (select_cursor < parts_count_entry) {
        select_cursor = progress + 1;
    }
}

void draw_parts_count()
{
    draw_text(265, 241, GetColor(255, 255, 0), font_small, "取得したパーツ数：" + std::to_string(parts_collected));
}

}  // namespace

void game::stage_select()
{
    move_select_cursor();
    wrap_select_cursor();
    DrawGraph(0, 0, select_images[progress][select_cursor], FALSE);
    if (confirm_pressed() && select_cursor != parts_count_entry) start_chosen_stage();
    if (select_cursor == parts_count_entry) draw_parts_count();
    run_effects();
}

// A stage whose file cannot be played leaves the game here, with nothing changed.
void game::start_chosen_stage()
{
    current_stage.reset();  // a leftover stage must release its world before the next is built
    std::unique_ptr<stage> chosen = start_stage_for_entry(select_cursor);
    if (!chosen) return;
    current_stage = std::move(chosen);
    switch_music(select_cursor == boss_entry ? track_boss : track_stage, DX_PLAYTYPE_LOOP);
    switch_scene(scene_play);
    push_effect(0, 0, screen_width, screen_height);
}
