// The chunks of a PNG file, walked in one place for checking a file at load
// and for decoding it row by row.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace kit::detail {

struct png_chunk {
    const unsigned char* type = nullptr;  // four letters, the data right after them
    const unsigned char* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t stored_crc = 0;  // over the type and the data

    bool is(const char* four_letters) const { return std::memcmp(type, four_letters, 4) == 0; }
};

enum class png_walk_end {
    stopped,  // the visitor asked to stop
    ended,    // the end chunk was visited
    overrun,  // a chunk claims more bytes than the file has left
    ran_out,  // the file ends between chunks, before the end chunk
};

std::uint32_t big_endian(const unsigned char* at);
bool has_png_signature(const std::vector<unsigned char>& bytes);

// Visits the chunks after the signature in order, while `visit` returns true.
png_walk_end walk_png_chunks(const std::vector<unsigned char>& png, const std::function<bool(const png_chunk&)>& visit);

}  // namespace kit::detail
