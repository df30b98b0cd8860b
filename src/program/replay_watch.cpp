#include "program/replay_watch.h"

#include <algorithm>

#include "kit/kit.h"
#include "program/game.h"
#include "program/pictures_ahead.h"
#include "program/watch_overlay.h"

namespace {

// The controls stay this many steps after the last touch.
constexpr std::int64_t controls_linger = 3 * 60;

}  // namespace

void send_to_kit(const frame_input& input)
{
    unsigned char keys[256];
    for (int code = 0; code < 256; ++code) keys[code] = input.keys[code] ? 1 : 0;
    DINPUT_JOYSTATE pad;
    for (int button = 0; button < 32; ++button) pad.Buttons[button] = input.pad[button] ? 0x80 : 0;
    pad.POV[0] = input.hat;
    pad.X = input.stick;
    kit::set_scripted_input(keys, pad);
}

replay_watch::replay_watch(game& the_game, replay run)
    : game_(the_game), run_(std::move(run)), input_(run_.runs), check_(run_)
{
}

void replay_watch::step()
{
    if (!prepared_) {
        prepare();
        return;
    }
    for (watch_command command : controls_.read()) apply(command);
    if (controls_.touched()) last_touch_ = steps_;
    follow_pointer();
    ++steps_;
    if (pending_seek_ >= 0) {
        show(pending_seek_);
        pending_seek_ = -1;
        return;
    }
    if (!paused_) play_on();
}

// A press on the seek bar, and a drag along it, seek; moving the mouse shows the controls.
void replay_watch::follow_pointer()
{
    const kit::viewer_pointer pointer = kit::read_viewer_pointer();
    if (pointer == pointer_) return;
    const bool pressed_or_dragged = pointer.down && (pointer.x != pointer_.x || !pointer_.down);
    const std::int64_t frame =
        pressed_or_dragged && controls_shown() ? frame_on_seek_bar(*this, pointer.x, pointer.y) : -1;
    if (frame >= 0) seek(frame);
    last_touch_ = steps_;
    pointer_ = pointer;
}

void replay_watch::play_on()
{
    credit_ += watch_speed_quarters[speed_];
    const std::int64_t due = std::min<std::int64_t>(credit_ / 4, frames() - position_);
    credit_ %= 4;
    for (std::int64_t i = 1; i < due; ++i) kit::run_unshown_frame([this] { play_frame(); });
    if (due > 0) play_frame();
    if (position_ == frames()) paused_ = true;  // the last picture stays
}

void replay_watch::apply(watch_command command)
{
    const std::int64_t at = std::max<std::int64_t>(shown_frame(), 0);
    switch (command) {
    case watch_command::play_pause:
        if (paused_ && position_ == frames()) seek(0);
        paused_ = !paused_;
        credit_ = 0;
        break;
    case watch_command::step_forward: seek(at + (paused_ ? 1 : watch_step_frames)); break;
    case watch_command::step_back: seek(at - (paused_ ? 1 : watch_step_frames)); break;
    case watch_command::faster: speed_ = std::min(speed_ + 1, watch_speed_count - 1); break;
    case watch_command::slower: speed_ = std::max(speed_ - 1, 0); break;
    case watch_command::skip_forward: seek(at + watch_skip_frames); break;
    case watch_command::skip_back: seek(at - watch_skip_frames); break;
    case watch_command::to_start: seek(0); break;
    case watch_command::to_end: seek(frames() - 1); break;
    case watch_command::count: break;
    }
}

void replay_watch::seek(std::int64_t frame) { pending_seek_ = std::clamp<std::int64_t>(frame, 0, frames() - 1); }

bool replay_watch::controls_shown() const { return paused_ || steps_ - last_touch_ < controls_linger; }

// The whole run unseen and unheard, checked and outlined, then its first frame shown.
void replay_watch::prepare()
{
    prepared_ = true;
    checking_ = true;
    kit::silence_sounds(true);
    restart();
    while (position_ < frames()) kit::run_unshown_frame([this] { play_frame(); });
    checking_ = false;
    restart();
    kit::silence_sounds(false);
    play_frame();
}

void replay_watch::restart()
{
    restart_program_state(game_, run_.header.seed, run_.header.start_stage);
    position_ = 0;
    credit_ = 0;
}

// Frame `frame` played and drawn, by a run on from here or again from the start.
void replay_watch::show(std::int64_t frame)
{
    if (frame == shown_frame()) return;
    kit::silence_sounds(true);
    if (frame < position_) restart();
    while (position_ < frame) kit::run_unshown_frame([this] { play_frame(); });
    kit::silence_sounds(false);
    play_frame();
    credit_ = 0;
}

void replay_watch::play_frame()
{
    send_to_kit(input_.at(position_));
    game_.run_frame();
    if (checking_) {
        check_.after_frame(position_);
        outline_.after_frame(position_);
    }
    ++position_;
}
