// Every file from outside is read here, bounded by its kind before anything
// is allocated for it: a damaged install or a modder's file can be refused
// by name, never hang the game or take its memory.
#include <cstring>
#include <new>

#include "kit/kit.h"
#include "kit/platform/file_open.h"

namespace {

constexpr std::uint64_t megabyte = 1024 * 1024;

struct file_kind_row {
    kit::file_kind kind;
    const char* name;
    std::uint64_t most_bytes;  // far above the largest the game ships (see docs/limits.md)
};

constexpr file_kind_row file_kinds[] = {
    {kit::file_kind::picture, "picture", 16 * megabyte},
    {kit::file_kind::sound, "sound", 16 * megabyte},
    {kit::file_kind::music, "music track", 32 * megabyte},
    {kit::file_kind::font, "font", 64 * megabyte},
    {kit::file_kind::stage, "stage", 1 * megabyte},
    // A ten-hour replay of a new input every frame stays well below this.
    {kit::file_kind::replay, "replay or input script", 64 * megabyte},
    // A script is parsed into a step a line, so it is held tighter once told from a replay.
    {kit::file_kind::script, "input script", 4 * megabyte},
};

const file_kind_row& row_of(kit::file_kind kind)
{
    for (const file_kind_row& row : file_kinds)
        if (row.kind == kind) return row;
    return file_kinds[0];
}

std::string too_large(kit::file_kind kind)
{
    const file_kind_row& row = row_of(kind);
    return "is larger than " + std::to_string(row.most_bytes / megabyte) + " MB, the most a " + row.name + " may be";
}

}  // namespace

namespace kit {

const char* file_kind_name(file_kind kind) { return row_of(kind).name; }

std::uint64_t file_kind_most_bytes(file_kind kind) { return row_of(kind).most_bytes; }

bool read_file(const std::string& path, file_kind kind, std::vector<unsigned char>& bytes, std::string& reason)
{
    std::uint64_t size = 0;
    std::FILE* file = detail::open_file(path, kind, size, reason);
    if (!file) return false;
    // The size said at opening is only a hint: the file is read to its end,
    // and refused as soon as it passes the bound.
    const std::uint64_t most = file_kind_most_bytes(kind);
    bool ok = true;
    try {
        bytes.clear();
        bytes.reserve(std::size_t(size));
        unsigned char chunk[64 * 1024];
        std::size_t got = 0;
        while (ok && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            ok = bytes.size() + got <= most;
            if (ok) bytes.insert(bytes.end(), chunk, chunk + got);
            else reason = too_large(kind);
        }
        if (ok && std::ferror(file)) {
            ok = false;
            reason = "cannot be read";
        }
    } catch (const std::bad_alloc&) {
        ok = false;
        reason = "cannot be read: no memory for it";
    }
    std::fclose(file);
    if (!ok) std::vector<unsigned char>().swap(bytes);
    return ok;
}

}  // namespace kit

namespace kit::detail {

std::FILE* open_file(const std::string& path, file_kind kind, std::uint64_t& size, std::string& reason)
{
    std::FILE* file = open_regular_file(path, size, reason);
    if (!file) return nullptr;
    if (size > file_kind_most_bytes(kind)) {
        std::fclose(file);
        reason = too_large(kind);
        return nullptr;
    }
    return file;
}

}  // namespace kit::detail
