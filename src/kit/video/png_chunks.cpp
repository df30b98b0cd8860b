/*
 * Steps through the chunks of a PNG held in memory, hands each to a visitor and tells the caller
 * how the walk ended. The walk starts just past the eight signature bytes without looking at them,
 * so has_png_signature has to be asked separately.
 */
#include "kit/video/png_chunks.h"

namespace kit::detail {

namespace {

constexpr unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t chunk_frame = 12;  // length, type and checksum around the data

}  // namespace

std::uint32_t big_endian(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

bool has_png_signature(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= sizeof png_signature && std::memcmp(bytes.data(), png_signature, sizeof png_signature) == 0;
}

png_walk_end walk_png_chunks(const std::vector<unsigned char>& png, const std::function<bool(const png_chunk&)>& visit)
{
    for (std::size_t at = sizeof png_signature; at + chunk_frame <= png.size();) {
        png_chunk chunk;
        chunk.length = big_endian(&png[at]);
        // The loop condition guarantees 12 bytes from `at` on, so this subtraction cannot wrap,
        // whereas adding a huge length to `at` could with a 32-bit size_t.
        if (chunk.length > png.size() - at - chunk_frame) return png_walk_end::overrun;
        chunk.type = &png[at + 4];
        chunk.data = chunk.type + 4;
        chunk.stored_crc = big_endian(chunk.data + chunk.length);
        if (!visit(chunk)) return png_walk_end::stopped;
        if (chunk.is("IEND")) return png_walk_end::ended;
        at += chunk_frame + chunk.length;
    }
    return png_walk_end::ran_out;
}

}  // namespace kit::detail
