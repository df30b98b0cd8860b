/*
 * Folds equal consecutive frames into one open run, which is written when a different input
 * arrives or when finish is called. The last run therefore reaches the stream only through finish.
 */
#include "replay/input_recorder.h"

#include <algorithm>

#include "services/input.h"

void input_recorder::add_frame(const script_input& input)
{
    // Emptied after use, so neither later frames nor finish write the header a second time.
    if (header_) {
        out_ << header_() << std::flush;
        header_ = nullptr;
    }
    if (run_.count > 0 && run_.input == input) {
        ++run_.count;
        return;
    }
    write_run();
    run_.count = 1;
    run_.input = input;
}

void input_recorder::finish()
{
    if (header_) out_ << header_();
    header_ = nullptr;
    write_run();
    run_.count = 0;
}

void input_recorder::write_run()
{
    if (run_.count == 0) return;
    // Flushed line by line: a session that ends badly keeps what was played.
    out_ << format_script_step(run_) << '\n' << std::flush;
}

script_input input_sampled_this_frame()
{
    script_input input;
    for (int code = 0; code < 256; ++code) input.keys[code] = key_down[code] != 0;
    for (int button = 0; button < 32; ++button) input.pad[button] = pad_down[button] != 0;
    input.hat = hat_from_directions(pov_down);
    input.stick = std::clamp(stick_x, -1000, 1000);
    return input;
}
