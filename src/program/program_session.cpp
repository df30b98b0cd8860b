#include "program/program_session.h"

#include "kit/kit.h"
#include "program/game.h"
#include "program/pictures_ahead.h"
#include "program/replay_loading.h"
#include "program/watch_overlay.h"
#include "services/random.h"

program_session::program_session(game& the_game, const program_options& options)
    : game_(the_game),
      version_(options.version),
      recording_(options.record_file, header_for_this_game(options.version, game_seed(), options.start_stage)),
      after_watch_step_(options.after_watch_step)
{
    if (options.watch) watch(*options.watch);
    kit::set_page_replay_calls({
        .run_so_far = [this] { return recording_.bytes(); },
        .run_whole = [this] { return recording_.whole(); },
        .watch = [this](const std::string& file) { return watch_file(file); },
        .watch_report = [this] { return watch_report(); },
    });
}

program_session::~program_session()
{
    kit::set_page_replay_calls({});
    kit::set_overlay_painter(nullptr);
    kit::set_input_scripted(false);
    if (!watch_) recording_.write();
}

void program_session::run()
{
    game_.run([this] { frame(); });
}

void program_session::frame()
{
    if (!watch_) {
        game_.run_frame();
        recording_.after_frame();
        return;
    }
    watch_->step();
    if (after_watch_step_) after_watch_step_(*watch_);
}

void program_session::watch(const replay& run)
{
    kit::log("watching a replay of " + std::to_string(run.header.frames) + " frames (" +
             replay_time_text(run.header.frames) + "), seed " + std::to_string(run.header.seed));
    watch_ = std::make_unique<replay_watch>(game_, run);
    replay_watch* watched = watch_.get();
    kit::set_input_scripted(true);
    kit::set_overlay_painter([watched] { paint_watch_overlay(*watched); });
}

std::string program_session::watch_report() const
{
    if (!watch_ || !watch_->prepared()) return "";
    return watch_->check().report("the replay", watch_->outline().frames());
}

std::string program_session::watch_file(const std::string& file)
{
    replay_load_result loaded = load_replay_file(file, version_);
    if (!loaded.ok()) {
        kit::log(loaded.error);
        return loaded.error;
    }
    watch(loaded.run);
    return "";
}
