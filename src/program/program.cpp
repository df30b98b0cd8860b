#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "enemy/enemy.h"
#include "item/item.h"
#include "kit/kit.h"
#include "player/bullet.h"
#include "player/player.h"
#include "program/effects.h"
#include "program/game.h"
#include "program/pictures_ahead.h"
#include "program/program_session.h"
#include "program/replay_watch.h"
#include "program/scenes.h"
#include "services/input.h"
#include "services/media.h"
#include "services/random.h"
#include "world/stage.h"
#include "world/world.h"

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
    // As the program starts, also for a second run in the same process (tests).
    reset_play_state(*the_game, options.start_stage);
    {
        // On the heap: in a page the frames outlive this call, whose stack is gone.
        auto session = std::make_unique<program_session>(*the_game, options);
        session->run();
    }

    // The stage releases its world while the kit and the game still exist.
    current_stage.reset();
    live_game = nullptr;
    the_game.reset();
    return 0;
}

void restart_program_state(game& the_game, std::uint32_t seed, int start_stage)
{
    // Seeded after the reset: the enemies let go with the stage draw their drops from the generator.
    reset_play_state(the_game, start_stage);
    game_srand(seed);
}

void reset_play_state(game& the_game, int start_stage)
{
    current_stage.reset();
    map_columns = map_rows = 0;
    player = player_record{};
    player_bullets.clear();
    parts_collected = 0;
    parts_target = no_parts_target;
    boss_defeated = false;
    effects.clear();
    current_track = -1;
    page = select_cursor = progress = 0;
    for (int i = 0; i < 256; ++i) key_down[i] = 0, key_held[i] = 0;
    for (int i = 0; i < 32; ++i) pad_down[i] = 0, pad_held[i] = 0;
    for (int i = 0; i < 4; ++i) pov_down[i] = 0, pov_held[i] = 0;
    stick_x = 0;
    the_game.scene = scene_title;
    the_game.scene_frame = 0;
    enter_stage_select_at(the_game, start_stage);
    kit::prepare_pictures(pictures_ahead(the_game.scene, the_game.scene_frame));
}

unsigned int start_up_seed(const program_options& options)
{
    return options.seeded ? options.seed : static_cast<unsigned int>(GetNowCount(FALSE));
}

game* running_game() { return live_game; }
