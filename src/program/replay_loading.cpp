#include "program/replay_loading.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "program/replay_recorder.h"

replay_load_result load_replay_file(const std::string& file, const std::string& version)
{
    replay_load_result result;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        result.error = file + ": cannot read the replay (" + error.message() + ")";
        return result;
    }
    if (size > largest_replay_file) {
        result.error = file + ": " + std::to_string(size) + " bytes, far more than any replay";
        return result;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in || static_cast<std::uintmax_t>(in.gcount()) != size) {
        result.error = file + ": cannot read the replay";
        return result;
    }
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
