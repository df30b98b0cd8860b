// Placeholder bodies until the shell is written; its owner deletes this file.
#include "kit/kit.h"
#include "shell/effects.h"
#include "shell/game.h"
#include "shell/input.h"
#include "shell/media.h"
#include "shell/scenes.h"
#include "shell/text.h"
#include "world/stage.h"

unsigned char key_down[256];
int key_held[256];
unsigned char pad_down[32];
int pad_held[32];
unsigned char pov_down[4];
int pov_held[4];
int stick_x;
void update_input() {}
void reset_input_counters() {}
// This and the three queries below answer false without looking at the arrays above, so no press
// is reported.
bool key_just_pressed(int) { return false; }
bool pad_just_pressed(int) { return false; }
bool pov_just_pressed(int) { return false; }
bool confirm_pressed() { return false; }
std::list<effect> effects;
void push_effect(float, float, float, float) {}
void run_effects() {}
bool fade_in(int, float, float, float, float) { return false; }
int fade_in_opacity(int) { return 0; }
int large_font, small_font, glyph_images[128];
void create_fonts() {}
void draw_text(int, int, unsigned int, int, std::string_view) {}
void draw_text_centered(int, int, unsigned int, int, std::string_view) {}
int title_image, title_text_image, select_images[3][4], story_images[31], prologue_images[4],
    control_images[4], epilogue_images[5], ending_images[5], wall_image, background_images[3],
    game_over_image, stage_clear_image;
music_track music_tracks[16];
// Outside the 16 indexes of music_tracks, so no track counts as current at the start.
int current_track = -1;
void load_media() {}
void switch_music(int, int) {}
void clear_music_table() {}
int page, select_cursor, progress;
// Destroying this pointer needs the complete stage type, which is why world/stage.h is included.
std::unique_ptr<stage> current_stage;
// Null is also what scene_state.cpp returns for an entry it cannot start, so callers must test the
// pointer.
std::unique_ptr<stage> start_stage_for_entry(int) { return nullptr; }
void reset_shell() {}
// main returns this value, so the process ends with the non-zero status 1.
int run_game_program(const program_options&) { return 1; }
game* running_game() { return nullptr; }
