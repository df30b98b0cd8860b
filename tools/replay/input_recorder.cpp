#include "replay/input_recorder.h"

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
