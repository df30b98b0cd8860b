#include "replay/replay_session.h"

#include "kit/kit.h"
#include "replay/state_dump.h"

// The end is --frames if given, none for a window without a script, and otherwise the script's
// length, so a headless run with neither ends at frame 0. The length is taken from the steps_
// member, initialised earlier, because the parameter has been moved from.
replay_session::replay_session(const runner_options& options, std::vector<script_step> steps, input_recorder* recorder,
                               std::FILE* dump_out)
    : options_(options),
      steps_(std::move(steps)),
      end_frame_(options.frames >= 0                    ? options.frames
                 : options.window && !options.has_input ? -1
                                                        : script_frames(steps_)),
      recorder_(recorder),
      dump_out_(dump_out),
      shot_taken_(options.shots.size(), false)
{
}

void replay_session::install()
{
    kit::set_frame_hook([this] { after_frame(); });
    kit::set_input_scripted(options_.has_input);
    if (scripted()) feed_input();
    // Covers a run of zero frames, whose end is already reached.
    if (run_over()) kit::request_quit();
}

void replay_session::after_frame()
{
    if (recorder_) recorder_->add_frame(input_sampled_this_frame());
    if (dump_wanted()) {
        std::string line = state_dump_line(frame_, kit::sounds_played_this_frame());
        std::fprintf(dump_out_, "%s\n", line.c_str());
        std::fflush(dump_out_);
    }
    take_shots();
    if (!options_.mix_file.empty()) {
        // A frame's share of a second of sound; the mixer waits for music still decoding.
        constexpr int frames_per_game_frame = 44100 / 60;
        // The offset is kept because resize may move the buffer. Each game frame adds 735 stereo
        // frames, or 1470 values.
        std::size_t at = mixed_.size();
        mixed_.resize(at + 2 * frames_per_game_frame);
        kit::mix_audio(mixed_.data() + at, frames_per_game_frame);
    }
    if (watcher_) watcher_(frame_);
    ++frame_;
    // With steps of 2 and 3 frames, the count reaches 2 after frame 1, so frame 2 is fed from the
    // second step.
    if (step_index_ < steps_.size() && ++step_frames_used_ >= steps_[step_index_].count) {
        ++step_index_;
        step_frames_used_ = 0;
    }
    if (run_over()) {
        kit::request_quit();
        return;
    }
    if (scripted()) feed_input();
}

bool replay_session::dump_wanted() const
{
    // The first test keeps a zero interval out of the modulo. Frame 0 matches every interval.
    bool periodic = options_.dump_every > 0 && frame_ % options_.dump_every == 0;
    return periodic || options_.dump_at.count(frame_) > 0;
}

void replay_session::take_shots()
{
    // Several shots may name the same frame, so the loop goes on after a match.
    for (std::size_t i = 0; i < options_.shots.size(); ++i) {
        const shot_request& shot = options_.shots[i];
        if (shot.frame != frame_) continue;
        shot_taken_[i] = kit::save_screen_png(shot.file);
        if (!shot_taken_[i])
            std::fprintf(stderr, "torlune-replay: could not write the picture of frame %lld to %s\n",
                         static_cast<long long>(frame_), shot.file.c_str());
    }
}

// The script's input for frame_: after the script's end everything is up.
void replay_session::feed_input()
{
    send_to_kit(step_index_ < steps_.size() ? steps_[step_index_].input : script_input{});
}

bool replay_session::scripted() const { return options_.has_input || !options_.window; }

bool replay_session::run_over() const { return end_frame_ >= 0 && frame_ >= end_frame_; }

std::vector<shot_request> replay_session::missing_shots() const
{
    std::vector<shot_request> missing;
    for (std::size_t i = 0; i < options_.shots.size(); ++i)
        if (!shot_taken_[i]) missing.push_back(options_.shots[i]);
    return missing;
}
