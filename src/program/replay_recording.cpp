#include "program/replay_recording.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "kit/kit.h"
#include "program/game.h"
#include "program/scenes.h"

void run_recording::after_frame()
{
    // A file can hold ten hours; a longer session keeps its first ten.
    if (whole_ || recorder_.frames() >= replay_most_frames) return;
    recorder_.add_frame(input_sampled_this_frame());
    const game* g = running_game();
    const int scene = g ? static_cast<int>(g->scene) : -1;
    // The ending's last frame has passed to the title: the whole game is in.
    whole_ = last_scene_ == scene_restart && scene == scene_title;
    if (whole_) write();
    last_scene_ = scene;
}

std::string run_recording::bytes() const
{
    std::optional<replay> run = recorder_.finished();
    return run ? encode_replay(*run) : std::string();
}

bool run_recording::write()
{
    if (written_ || file_.empty()) return true;
    written_ = true;
    const std::string content = bytes();
    if (content.empty()) {
        kit::log("no frame was played: no replay written to " + file_);
        return false;
    }
    // Written aside and then put in place, so a run cut short never leaves half a file.
    const std::string part = file_ + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            kit::log("cannot write the replay " + part);
            std::fprintf(stderr, "TORLUNE: cannot write the replay %s\n", file_.c_str());
            return false;
        }
    }
    std::error_code error;
    // Windows' rename does not replace a file already there.
    std::filesystem::remove(file_, error);
    std::filesystem::rename(part, file_, error);
    if (error) {
        kit::log("cannot write the replay " + file_ + ": " + error.message());
        std::fprintf(stderr, "TORLUNE: cannot write the replay %s: %s\n", file_.c_str(), error.message().c_str());
        return false;
    }
    kit::log("replay written: " + file_ + " (" + std::to_string(recorder_.frames()) + " frames)");
    std::fprintf(stderr, "TORLUNE: replay written to %s (%s)\n", file_.c_str(),
                 replay_time_text(recorder_.frames()).c_str());
    return true;
}
