/*
 * Keeps the scenes' shared state and makes the stage an entry asks for.
 */
#include "shell/scenes.h"

#include "world/stage.h"

int page;
int select_cursor;
int progress;
std::unique_ptr<stage> current_stage;

std::unique_ptr<stage> start_stage_for_entry(int entry)
{
    std::unique_ptr<stage> started;
    if (entry == 3) {
        started = std::make_unique<bossStage>();
    } else if (entry == 1 || entry == 2) {
        started = std::make_unique<stage>(entry - 1);
    }
    // A stage can be constructed and still have failed to load its world.
    if (!started || !started->loaded()) return nullptr;
    return started;
}
