// Fuzz target: any bytes as one of the game's media files, read by the kit as
// the game reads them. The same bytes are read as a picture and decoded (row
// by row where the kit's own decoder takes the PNG, else whole), and as a
// sound (a WAV decoded to the mixer's samples, anything else opened and
// decoded as an MP3 stream). The input is structure-aware where the
// files check themselves: a PNG's chunk checksums are put right first, so
// that mutations reach the header's fields and the image data, not only the
// checksum test. Inputs may be large: a header can declare any size.
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/sound/sound_decoding.h"
#include "kit/sound/sound_stream.h"
#include "kit/video/picture_headers.h"
#include "kit/video/picture_sheets.h"

namespace {

void check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "media file fuzz: %s\n", what);
    std::abort();
}

std::filesystem::path scratch_file;

std::uint32_t big_endian(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// Each whole chunk after a PNG signature gets its right checksum.
void fix_png_checksums(std::vector<unsigned char>& bytes)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return;
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = big_endian(bytes.data() + at);
        if (length > bytes.size() - at - 12) return;
        const std::uint32_t crc = std::uint32_t(crc32_z(0, bytes.data() + at + 4, std::size_t(length) + 4));
        unsigned char* stored = bytes.data() + at + 8 + length;
        stored[0] = std::uint8_t(crc >> 24);
        stored[1] = std::uint8_t(crc >> 16);
        stored[2] = std::uint8_t(crc >> 8);
        stored[3] = std::uint8_t(crc);
        at += 12 + std::size_t(length);
    }
}

void put_file(const std::vector<unsigned char>& bytes)
{
    std::ofstream out(scratch_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Read and checked as a picture; one the kit takes is decoded whole (row by
// row where the file allows) and made drawable in both forms.
void as_picture()
{
    kit::detail::sheet picture;
    picture.path = scratch_file.string();
    const std::size_t logged = kit::log_lines().size();
    if (!kit::detail::read_sheet(picture)) {
        check(kit::log_lines().size() > logged, "a refused picture is not logged");
        return;
    }
    check(picture.width > 0 && picture.height > 0 &&
              std::int64_t(picture.width) * picture.height <= kit::detail::picture_most_pixels,
          "a picture the kit takes is beyond the limit");
    SDL_Surface* pixels = kit::detail::pixels_of(picture);
    if (pixels) check(pixels->w == picture.width && pixels->h == picture.height, "decoded to another size");
}

// A WAV is decoded whole to the mixer's samples; anything else is tried as an MP3 stream.
void as_sound(const std::vector<unsigned char>& bytes)
{
    std::string error;
    if (kit::detail::is_wav(bytes)) {
        kit::detail::pcm samples;
        if (!kit::detail::decode_wav(bytes, samples, error)) check(!error.empty(), "a refused sound gives no reason");
        else check(samples.frames() > 0, "a sound the kit takes holds no samples");
        return;
    }
    if (!kit::detail::check_sound_stream(scratch_file.string(), error))
        check(!error.empty(), "a refused stream gives no reason");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scratch_file = std::filesystem::temp_directory_path() / ("torlune-fuzz-media-" + std::to_string(getpid()));
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove(scratch_file, ignored);
    });
    kit::set_headless(true);
    check(DxLib_Init() == 0, "the headless kit does not start");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    fix_png_checksums(bytes);
    put_file(bytes);
    as_picture();
    as_sound(bytes);
    return 0;
}
