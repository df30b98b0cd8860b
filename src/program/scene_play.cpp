#include "kit/kit.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/pictures_ahead.h"
#include "program/scenes.h"
#include "services/media.h"
#include "world/stage.h"
#include "world/world.h"
#include "world/world_drawing.h"

namespace {

constexpr int overlay_frames = 120;

// Draws the frozen world under the rising overlay; true once the overlay has
// run out, when the stage is gone.
bool overlay_finished(int picture)
{
    draw_world();
    // The alpha rises by 2 a frame, from 0 to 240 at count 120; that 121st drawing is the last, as
    // the count then passes overlay_frames.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 2 * current_stage->frame_count);
    DrawGraph(0, 0, picture, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    ++current_stage->frame_count;
    if (current_stage->frame_count <= overlay_frames) return false;
    current_stage.reset();
    return true;
}

}  // namespace

void game::play()
{
    if (!current_stage) {  // nothing to play: back to the choice
        switch_scene(scene_stage_select);
        run_effects();
        return;
    }
    stage_result result = current_stage->update();
    if (result == stage_cleared) {
        // The overlay counts on from this value, so a leftover count would start it partly opaque
        // or end it at once.
        current_stage->frame_count = 0;
        switch_scene(scene_stage_clear);
        switch_music(track_clear, DX_PLAYTYPE_BACK);
    }
    if (result == stage_failed) {
        current_stage->frame_count = 0;
        switch_scene(scene_game_over);
        switch_music(track_game_over, DX_PLAYTYPE_BACK);
    }
    run_effects();
}

void game::stage_clear()
{
    if (current_stage && overlay_finished(stage_clear_image)) {
        if (select_cursor == boss_entry) {
            switch_scene(scene_epilogue);
            switch_music(track_epilogue, DX_PLAYTYPE_BACK);
            // The story can leave page at 8, and the epilogue indexes its five pictures with it.
            page = 0;
        } else {
            switch_scene(scene_stage_select);
            switch_music(track_title, DX_PLAYTYPE_LOOP);
            progress = select_cursor;
        }
    }
    run_effects();
}

void game::game_over()
{
    if (current_stage && overlay_finished(game_over_image)) {
        switch_scene(scene_stage_select);
        switch_music(track_title, DX_PLAYTYPE_LOOP);
    }
    run_effects();
}

// The stage's pictures not drawn yet, and the two overlays that may end it.
std::vector<int> play_pictures_ahead(int)
{
    std::vector<int> pictures = current_world ? stage_pictures(current_world->stage_index) : std::vector<int>{};
    pictures.insert(pictures.end(), {stage_clear_image, game_over_image});
    return pictures;
}

// Under the overlay: the epilogue's first page after the lair, else the stage
// select with this stage's entry as its progress, and the stage it opens.
std::vector<int> stage_clear_pictures_ahead(int)
{
    if (select_cursor == boss_entry) return {stage_clear_image, epilogue_images[0], epilogue_images[1]};
    std::vector<int> pictures = stage_select_pictures(select_cursor, select_cursor);
    pictures.insert(pictures.begin(), stage_clear_image);
    return pictures;
}

// Under the overlay: the stage select, with this stage for another try.
std::vector<int> game_over_pictures_ahead(int)
{
    std::vector<int> pictures = stage_select_pictures(progress, select_cursor);
    pictures.insert(pictures.begin(), game_over_image);
    return pictures;
}
