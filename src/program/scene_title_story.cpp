#include <algorithm>
#include <iterator>

#include "kit/kit.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/pictures_ahead.h"
#include "program/scenes.h"
#include "services/input.h"
#include "services/media.h"
#include "services/screen.h"
#include "services/text.h"

namespace {

constexpr int last_story_frame = 300;  // story31 shows on this frame only
constexpr int frames_per_story_picture = 10;
constexpr int last_prologue_page = 3;
constexpr int last_control_page = 7;

void draw_story_picture(int frame)
{
    DrawModiGraph(0, 0, screen_width, 0, screen_width, screen_height, 0, screen_height,
                  story_images[frame / frames_per_story_picture], FALSE);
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
    draw_text_centered(screen_centre_x, 300, GetColor(255, 100, 0), font_small, line_text(line_press_confirm));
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

std::vector<int> title_pictures_ahead(int) { return {title_image, title_text_image, story_images[0]}; }

namespace {

// The story's pages in the order they turn: the prologue's, then the controls'.
int story_page_image(int number)
{
    return number <= last_prologue_page ? prologue_images[number] : control_images[number - last_prologue_page - 1];
}

// The page shown and the two after it: a page turns on every confirm, as
// often as every other frame, and one frame's work ahead is a slice of a page.
std::vector<int> story_pages_from(int shown)
{
    std::vector<int> pictures;
    for (int number = shown; number <= std::min(shown + 2, last_control_page); ++number)
        pictures.push_back(story_page_image(number));
    return pictures;
}

}  // namespace

// The picture the story shows on `frame` and the one after it: the opening
// pictures, then the prologue and control pages, then the stage select.
std::vector<int> story_pictures_ahead(int frame)
{
    if (page <= last_prologue_page && frame <= last_story_frame) {
        const int shown = frame / frames_per_story_picture, count = static_cast<int>(std::size(story_images));
        std::vector<int> pictures{story_images[shown]};
        if (shown + 1 < count) pictures.push_back(story_images[shown + 1]);
        // Three pages take longer than one picture's frames: they begin a picture earlier.
        if (shown + 2 >= count) {
            std::vector<int> pages = story_pages_from(page);
            pictures.insert(pictures.end(), pages.begin(), pages.end());
        }
        return pictures;
    }
    std::vector<int> pictures = story_pages_from(std::min(page, last_control_page));
    // The control pages turn fast: the stage select and its first stage begin here.
    if (page > last_prologue_page) {
        std::vector<int> next = stage_select_pictures(progress, select_cursor);
        pictures.insert(pictures.end(), next.begin(), next.end());
    }
    return pictures;
}
