// Fuzz target: any bytes as a replay file. A file that is read writes back
// byte for byte (the format has one way to write each run) and holds only
// values in range; a refused one says where, within the file, and keeps nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "program/replay_file.h"

namespace {

void check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "replay file fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    replay_read_result read = read_replay(bytes);
    if (!read.ok()) {
        check(read.error.rfind("byte ", 0) == 0, "a refusal does not say where");
        check(std::stoull(read.error.substr(5)) <= size, "a refusal points past the end");
        check(read.run == replay{}, "a refused file keeps a run");
        return 0;
    }
    const replay& run = read.run;
    check(run.header.frames >= 1 && run.header.frames <= replay_most_frames, "frame count out of range");
    std::int64_t frames = 0;
    for (const input_run& r : run.runs) {
        check(r.frames >= 1, "a run lasts no frame");
        check(r.input.hat >= -1 && r.input.hat <= 35999, "hat out of range");
        check(r.input.stick >= -1000 && r.input.stick <= 1000, "stick out of range");
        frames += r.frames;
    }
    check(frames == run.header.frames, "the runs do not add up to the frame count");
    check(run.digests.size() == replay_digest_frames(run.header.frames, run.header.digest_interval).size(),
          "digests missing or extra");
    check(encode_replay(run) == bytes, "a read file writes back otherwise");
    return 0;
}
