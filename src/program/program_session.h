// One run of the program after start-up: the game played and recorded (to a
// file when asked, else kept for the page's "Save replay"), or a replay
// watched instead — given on the command line, or handed in by the page
// later, which ends the run being played.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "program/replay_recording.h"
#include "program/replay_watch.h"

class game;
struct program_options;

class program_session {
public:
    program_session(game& the_game, const program_options& options);
    ~program_session();
    program_session(const program_session&) = delete;
    program_session& operator=(const program_session&) = delete;

    // The frames until the kit stops them (in a page, the call never returns).
    void run();

private:
    void frame();
    void watch(const replay& run);
    // The page's replay: refused in words, or "" as it starts playing.
    std::string watch_file(const std::string& file);
    std::string watch_report() const;

    game& game_;
    std::string version_;
    run_recording recording_;
    std::unique_ptr<replay_watch> watch_;
    std::function<void(replay_watch&)> after_watch_step_;
};
