#include "program/replay_loading.h"

#include <vector>

#include "kit/kit.h"
#include "program/replay_recorder.h"

replay_load_result load_replay_file(const std::string& file, const std::string& version)
{
    replay_load_result result;
    std::vector<unsigned char> file_bytes;
    std::string reason;
    if (!kit::read_file(file, kit::file_kind::replay, file_bytes, reason)) {
        result.error = file + ": cannot read the replay (it " + reason + ")";
        return result;
    }
    const std::string bytes(file_bytes.begin(), file_bytes.end());
    replay_read_result read = read_replay(bytes);
    if (!read.ok()) {
        result.error = file + ": not a replay TORLUNE can play: " + read.error;
        return result;
    }
    if (std::string why = replay_refusal(read.run.header, version); !why.empty()) {
        result.error = file + ": " + why;
        return result;
    }
    result.run = std::move(read.run);
    return result;
}
