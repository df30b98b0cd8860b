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
#include "program/replay_recording.h"
#include "program/replay_watch.h"
#include "program/scenes.h"
#include "program/watch_overlay.h"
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
    if (options.watch) {
        watch_replay(*the_game, *options.watch, options.after_watch_step);
    } else if (!options.record_file.empty()) {
        run_recording recording(options.record_file,
                                header_for_this_game(options.version, game_seed(), options.start_stage));
        the_game->run([&recording] { recording.after_frame(); });
        recording.write();
    } else {
        the_game->run();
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

void watch_replay(game& the_game, const replay& run, const std::function<void(replay_watch&)>& after_step)
{
    // On the heap, held by pointer: in a page kit::run_frames never returns and this call's stack is gone.
    auto owned = std::make_unique<replay_watch>(the_game, run);
    replay_watch* watch = owned.get();
    kit::set_input_scripted(true);
    kit::set_overlay_painter([watch] { paint_watch_overlay(*watch); });
    kit::prepare_pictures(pictures_ahead(the_game.scene, the_game.scene_frame), true);
    kit::run_frames([watch, after_step] {
        watch->step();
        if (after_step) after_step(*watch);
    });
    kit::set_overlay_painter(nullptr);
    kit::set_input_scripted(false);
}

unsigned int start_up_seed(const program_options& options)
{
    return options.seeded ? options.seed : static_cast<unsigned int>(GetNowCount(FALSE));
}

game* running_game() { return live_game; }
