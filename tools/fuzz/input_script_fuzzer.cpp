// Fuzz target: any bytes as a runner input script. A script that is read
// must write back, step by step, into lines that read as the same steps; a
// refused one names its line and reason and keeps no step.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/input_script.h"

namespace {

void check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "input script fuzz: %s\n", what);
    std::abort();
}

int count_lines(std::string_view text)
{
    int lines = 0;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    script_parse_result read = parse_input_script(text);
    if (!read.ok()) {
        check(read.error_line >= 1 && read.error_line <= count_lines(text), "error line outside the text");
        check(!read.error.empty(), "a refused line gives no reason");
        check(read.steps.empty(), "a refused script keeps steps");
        return 0;
    }
    std::int64_t frames = 0;
    std::string written;
    for (const script_step& step : read.steps) {
        check(step.count >= 1, "a step lasts no frame");
        check(step.input.hat >= -1 && step.input.hat <= 35999, "hat out of range");
        check(step.input.stick >= -1000 && step.input.stick <= 1000, "stick out of range");
        frames += step.count;
        written += format_script_step(step) + "\n";
    }
    check(script_frames(read.steps) == frames, "the frame total differs from the steps");
    script_parse_result again = parse_input_script(written);
    check(again.ok(), "a written script is refused");
    check(again.steps == read.steps, "a written script reads back as other steps");
    return 0;
}
