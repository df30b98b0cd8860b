#include <algorithm>
#include <iterator>
#include <string>

#include "item/item.h"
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

constexpr int last_epilogue_page = 4;
constexpr int ending_last_frame = 360;
constexpr int ending_pictures_done = 300;  // all five stand from here
constexpr int frames_per_second = 60;

// Each second from the first on brings a picture that shrinks from 30 times
// its size over half a second.
double ending_zoom(int frame)
{
    int into_second = frame % 60;
    if (into_second < 30 && frame >= 60) return 30 - into_second;
    return 1.0;
}

void draw_ending(int frame)
{
    DrawGraph(0, 0, ending_images[0], FALSE);
    int second = frame / 60;
    for (int i = 0; i < std::min(second, 5); ++i) DrawGraph(0, 0, ending_images[i], TRUE);
    if (frame < ending_pictures_done) {
        DrawRotaGraphF(static_cast<float>(screen_centre_x), static_cast<float>(screen_centre_y), ending_zoom(frame),
                       0.0, ending_images[second], TRUE, FALSE);
    }
    if (frame > ending_pictures_done) {
        draw_text_centered(screen_centre_x, 400, GetColor(0, 0, 255), font_small,
                           line_text(line_parts_at_the_end, parts_collected));
    }
}

}  // namespace

void game::epilogue()
{
    DrawGraph(0, 0, epilogue_images[page], FALSE);
    if (confirm_pressed()) {
        ++page;
        if (page > last_epilogue_page) {
            switch_scene(scene_ending);
            page = 0;
        }
    }
    run_effects();
}

// On the switch the frame is drawn as frame -1: the background alone, under
// the new opaque fade.
void game::ending()
{
    if (scene_frame > ending_last_frame) {
        push_effect(0, 0, screen_width, screen_height);
        switch_scene(scene_restart);
    }
    draw_ending(scene_frame);
    run_effects();
}

void game::restart()
{
    switch_scene(scene_title);
    run_effects();
}

// The page shown and the two after it (the ending's first picture after the
// last): a page turns on every confirm, as often as every other frame.
std::vector<int> epilogue_pictures_ahead(int)
{
    std::vector<int> pictures;
    const int shown = std::min(page, last_epilogue_page);
    for (int number = shown; number <= std::min(shown + 2, last_epilogue_page); ++number)
        pictures.push_back(epilogue_images[number]);
    if (shown + 2 > last_epilogue_page) pictures.push_back(ending_images[0]);
    return pictures;
}

// The pictures standing so far and the next second's; with the last of them, the title's.
std::vector<int> ending_pictures_ahead(int frame)
{
    const int count = static_cast<int>(std::size(ending_images));
    const int through_next_second = std::clamp(frame / frames_per_second + 2, 1, count);
    std::vector<int> pictures(ending_images, ending_images + through_next_second);
    if (through_next_second == count) pictures.insert(pictures.end(), {title_image, title_text_image});
    return pictures;
}
