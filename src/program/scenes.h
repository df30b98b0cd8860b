// The variables that carry the player's way through the screens.
#pragma once

#include <memory>

class stage;

enum scene_number : int {
    scene_title = 0,
    scene_story = 1,
    scene_stage_select = 2,
    scene_play = 3,
    scene_stage_clear = 4,
    scene_game_over = 5,
    scene_epilogue = 6,
    scene_ending = 7,
    scene_restart = 8,
    scene_count,
};

// The stage select's entries: the parts count, then the two ordinary stages
// and the spider's lair (select_cursor holds one; progress is the last stage
// cleared, so entries up to progress + 1 are offered).
enum select_entry : int {
    parts_count_entry = 0,
    first_stage_entry = 1,
    boss_entry = 3,
};

extern int page;
extern int select_cursor;
extern int progress;
extern std::unique_ptr<stage> current_stage;

// Builds the stage for a stage-select entry.
// Returns nullptr when its stage file cannot be played; the reason is logged.
std::unique_ptr<stage> start_stage_for_entry(int entry);
