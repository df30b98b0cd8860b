// The page's calls for replays: the run so far for "Save replay", and a replay
// the player dropped or chose (written to the page's files first) to watch.
#include <emscripten.h>

#include "kit/kit.h"

namespace {

kit::page_replay_calls calls;
std::string saved;   // the last run handed to the page, alive until it asks again
std::string answer;  // the last watch's refusal
std::string report;  // the watched replay's check

}  // namespace

void kit::set_page_replay_calls(page_replay_calls given) { calls = std::move(given); }

extern "C" {
// The run so far, kept for torlune_replay_data; its size, 0 before the first frame.
EMSCRIPTEN_KEEPALIVE int torlune_replay_prepare()
{
    saved = calls.run_so_far ? calls.run_so_far() : std::string();
    return static_cast<int>(saved.size());
}
EMSCRIPTEN_KEEPALIVE const char* torlune_replay_data() { return saved.data(); }
EMSCRIPTEN_KEEPALIVE int torlune_replay_whole() { return calls.run_whole && calls.run_whole() ? 1 : 0; }
// The page writes the chosen replay to this file first.
EMSCRIPTEN_KEEPALIVE const char* torlune_watch()
{
    answer = calls.watch ? calls.watch("/watch.torlune-replay") : std::string("this page cannot play replays");
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* torlune_watch_report()
{
    report = calls.watch_report ? calls.watch_report() : std::string();
    return report.c_str();
}
}
