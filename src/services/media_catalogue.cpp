/*
 * Owns the picture handles and fills them from numbered files, in three parts that load_media
 * calls between the other media. The scenes index these arrays directly, so each file's number
 * must land in the slot its scene expects. The order of the calls is also the order of loading,
 * which load_media keeps fixed.
 */
#include <cstdio>

#include "kit/kit.h"
#include "services/media.h"

int title_image;
int title_text_image;
int select_images[stage_count][stage_count + 1];
int story_images[story_picture_count];
int prologue_images[prologue_page_count];
int control_images[control_page_count];
int epilogue_images[epilogue_page_count];
int ending_images[ending_picture_count];
int wall_image;
int background_images[stage_count];
int game_over_image;
int stage_clear_image;

namespace {

int load_picture(const char* file) { return LoadGraph(file, FALSE); }

// Numbered pictures: handles[i] gets the file whose number is first + i.
void load_numbered(int* handles, int count, const char* pattern, int first)
{
    // The pattern needs exactly one %d; a path over 127 characters would be cut short.
    char file[128];
    for (int i = 0; i < count; ++i) {
        std::snprintf(file, sizeof file, pattern, first + i);
        handles[i] = load_picture(file);
    }
}

// Row r offers r + 2 entries; the slots beyond stay unused.
void load_select_images()
{
    char file[128];
    for (int r = 1; r <= stage_count; ++r) {
        // File numbers start at 1 and slots at 0: for r = 1, stage1-1.png and stage1-2.png fill
        // [0][0] and [0][1], the pictures for progress 0 with the cursor on entry 0 or 1.
        for (int e = 1; e <= r + 1; ++e) {
            std::snprintf(file, sizeof file, "media/back/stage%d-%d.png", r, e);
            select_images[r - 1][e - 1] = load_picture(file);
        }
    }
}

}  // namespace

void load_screen_pictures()
{
    title_image = load_picture("media/back/title.png");
    title_text_image = load_picture("media/back/title_font.png");
    load_select_images();
    // Numbering from 1 puts story31.png in slot 30, which the story reaches at frame 300.
    load_numbered(story_images, story_picture_count, "media/op/story%d.png", 1);
    ending_images[0] = load_picture("media/back/clear.png");
    // Slot 0 holds the background, so clear_font1.png to clear_font4.png go to slots 1 to 4.
    load_numbered(ending_images + 1, ending_picture_count - 1, "media/back/clear_font%d.png", 1);
    load_numbered(control_images, control_page_count, "media/op/control%d.png", 0);
    load_numbered(prologue_images, prologue_page_count, "media/pro/pro%d.png", 0);
    load_numbered(epilogue_images, epilogue_page_count, "media/epi/epi%d.png", 0);
}

void load_map_pictures()
{
    wall_image = load_picture("media/map/mapchip.png");
    load_numbered(background_images, stage_count, "media/map/back%d.png", 1);
}

void load_result_pictures()
{
    game_over_image = load_picture("media/back/gameover.png");
    stage_clear_image = load_picture("media/back/stageclear.png");
}
