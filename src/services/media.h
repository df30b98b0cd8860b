// The game's picture catalogue and the music table, filled once at start-up.
#pragma once

#include "services/stage_count.h"

// The numbered pictures of each screen: story1.png .., pro0.png .., ...
inline constexpr int story_picture_count = 31;
inline constexpr int prologue_page_count = 4;
inline constexpr int control_page_count = 4;
inline constexpr int epilogue_page_count = 5;
inline constexpr int ending_picture_count = 5;  // clear.png, then clear_font1.png ..

extern int title_image;
extern int title_text_image;
// By progress, then by entry: each row offers one entry more.
extern int select_images[stage_count][stage_count + 1];
extern int story_images[story_picture_count];
extern int prologue_images[prologue_page_count];
extern int control_images[control_page_count];
extern int epilogue_images[epilogue_page_count];
extern int ending_images[ending_picture_count];
extern int wall_image;
extern int background_images[stage_count];
extern int game_over_image;
extern int stage_clear_image;

// The rows of music_tracks.
enum music_track_id : int {
    track_title,  // also the stage select's
    track_stage,
    track_boss,
    track_epilogue,  // also the ending's
    track_game_over,
    track_clear,
    track_count,
};

struct music_track {
    int handle = 0;
};
// Room for more tracks than the game plays; the slots past track_count stay 0.
extern music_track music_tracks[16];
extern int current_track;  // index of the track started last, -1 for none

// The catalogue's pictures, in three parts; the program loads them in turn with the rest.
void load_screen_pictures();  // title, stage select, story, ending, controls, prologue, epilogue
void load_map_pictures();     // the walls and each stage's background
void load_result_pictures();  // game over and stage clear
void load_music_tracks();     // every track with its loop position
void switch_music(music_track_id track, int play_type);
void clear_music_table();  // every entry 0, current_track -1
