#include <cstdio>
#include <memory>
#include <string>

#include "kit/kit.h"
#include "program/game.h"
#include "program/scenes.h"
#include "services/media.h"
#include "services/random.h"
#include "world/stage.h"

namespace {

game* live_game = nullptr;

// The kit logs why the window could not be made; its last line is the reason.
void report_no_window()
{
    const auto& lines = kit::log_lines();
    std::string reason = lines.empty() ? "no reason given" : lines.back();
    std::fprintf(stderr, "TORLUNE: cannot open the game window (%s)\n", reason.c_str());
}

// Lets the runner begin on a stage-select entry, as if the earlier stages were cleared.
void enter_stage_select_at(game& the_game, int entry)
{
    if (entry < first_stage_entry || entry > boss_entry) return;
    the_game.scene = scene_stage_select;
    select_cursor = entry;
    progress = entry - 1;
}

}  // namespace

int run_game_program(const program_options& options)
{
    if (options.headless) kit::set_headless(true);
    game_srand(start_up_seed(options));
    auto the_game = std::make_unique<game>();
    if (!the_game->kit_ready) {
        report_no_window();
        return 1;
    }
    live_game = the_game.get();
    load_media();
    enter_stage_select_at(*the_game, options.start_stage);
    the_game->run();

    // The stage releases its world while the kit and the game still exist.
    current_stage.reset();
    live_game = nullptr;
    the_game.reset();
    return 0;
}

unsigned int start_up_seed(const program_options& options)
{
    return options.seeded ? options.seed : static_cast<unsigned int>(GetNowCount(FALSE));
}

game* running_game() { return live_game; }
