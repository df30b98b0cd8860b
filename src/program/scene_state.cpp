/*
 * Holds the state the scenes share and builds stages by entry. Entries 1 and 2 become stages 0 and
 * 1, entry 3 the boss stage; anything else gives nullptr, as does a failed load.
 */
#include "program/scenes.h"

#include "world/stage.h"

int page;
int select_cursor;
int progress;
std::unique_ptr<stage> current_stage;

std::unique_ptr<stage> start_stage_for_entry(int entry)
{
    std::unique_ptr<stage> started;
    if (entry == boss_entry) {
        started = std::make_unique<bossStage>();
    } else if (entry >= first_stage_entry && entry < boss_entry) {
        started = std::make_unique<stage>(entry - first_stage_entry);
    }
    if (!started || !started->loaded()) return nullptr;
    return started;
}
