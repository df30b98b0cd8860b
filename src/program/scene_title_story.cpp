#include "kit/kit.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/scenes.h"
#include "services/input.h"
#include "services/media.h"
#include "services/screen.h"
#include "services/text.h"

namespace {

constexpr int last_story_frame = 300;  // story31 shows on this frame only
constexpr int last_prologue_page = 3;
constexpr int last_control_page = 7;

void draw_story_picture(int frame)
{
    DrawModiGraph(0, 0, screen_width, 0, screen_width, screen_height, 0, screen_height, story_images[frame / 10],
                  FALSE);
}

}  // namespace

void game::title()
{
    if (scene_frame == 0) {
        push_effect(0, 0, screen_width, screen_height);
        switch_music(track_title, DX_PLAYTYPE_LOOP);
    }
    DrawGraph(0, 0, title_image, FALSE);
    DrawGraph(0, 0, title_text_image, TRUE);
    draw_text_centered(screen_centre_x, 300, GetColor(255, 100, 0), font_small, "Zキーまたは○ボタンを押してください");
    if (confirm_pressed()) switch_scene(scene_story);
    run_effects();
}

// The opening pictures cannot be skipped; the prologue and control pages
// turn one per confirm, and the last control page leads to the stage select.
void game::story()
{
    if (page <= last_prologue_page) {
        if (scene_frame <= last_story_frame) {
            draw_story_picture(scene_frame);
        } else {
            DrawGraph(0, 0, prologue_images[page], FALSE);
            if (confirm_pressed()) ++page;
        }
    } else {
        DrawGraph(0, 0, control_images[page - 4], TRUE);
        if (confirm_pressed()) {
            ++page;
            if (page > last_control_page) switch_scene(scene_stage_select);
        }
    }
    run_effects();
}
