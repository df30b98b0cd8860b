// Fixture files for the program's and services' tests.
#include <fstream>
#include <vector>

#include "test_maps.h"
#include "test_program_frames.h"

namespace program_test {

namespace {

// Low byte first, as both BMP and WAV files store their numbers.
void put_u16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

void put_u32(std::vector<unsigned char>& out, unsigned value)
{
    put_u16(out, value & 0xffff);
    put_u16(out, value >> 16);
}

std::string write_bytes(const std::string& name, const std::vector<unsigned char>& bytes)
{
    // Built from a range and not from a C string, so zero bytes do not cut the content short.
    return write_fixture(name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

std::string write_solid_bmp(const std::string& name, int width, int height, std::uint32_t rgb)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    int row_bytes = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels start after 54 bytes, a 14-byte file header and a 40-byte info header.
    put_u32(out, 54 + row_bytes * height);
    put_u32(out, 0);
    put_u32(out, 54);
    put_u32(out, 40);
    put_u32(out, width);
    put_u32(out, height);
    put_u16(out, 1);
    put_u16(out, 24);
    put_u32(out, 0);
    put_u32(out, row_bytes * height);
    put_u32(out, 2835);
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // BMP stores blue first, then green and red.
            out.push_back(rgb & 0xff);
            out.push_back((rgb >> 8) & 0xff);
            out.push_back((rgb >> 16) & 0xff);
        }
        for (int pad = width * 3; pad < row_bytes; ++pad) out.push_back(0);
    }
    return write_bytes(name, out);
}

std::string write_silent_wav(const std::string& name)
{
    // 4410 samples at 44100 a second last a tenth of a second.
    const unsigned samples = 4410, rate = 44100;
    std::vector<unsigned char> out;
    for (char c : std::string("RIFF")) out.push_back(c);
    // The RIFF size leaves out its own first eight bytes: 44 bytes of headers less 8 is 36, plus
    // two bytes for each sample.
    put_u32(out, 36 + samples * 2);
    for (char c : std::string("WAVEfmt ")) out.push_back(c);
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, rate);
    put_u32(out, rate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    for (char c : std::string("data")) out.push_back(c);
    put_u32(out, samples * 2);
    out.resize(out.size() + samples * 2, 0);
    return write_bytes(name, out);
}

// The comma expression starts the kit before the current folder is read, so the destructor returns
// to the folder that was current after that move.
working_folder::working_folder(const std::string& name)
    : path(test_temp_dir() + "/" + name), previous((ensure_headless_kit(), std::filesystem::current_path()))
{
    // The kit is started first: starting it moves into the game folder.
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
}

working_folder::~working_folder() { std::filesystem::current_path(previous); }

std::string stage_map_text(int parts)
{
    stage_grid grid = walled_room(12, 30);
    // Parts fill row 5 from column 1, leaving the left wall whole; the count must be small enough
    // to stop short of the right wall.
    for (int c = 1; c <= parts; ++c) grid[5][c] = cell_part;
    return stage_file_text(grid);
}

}  // namespace program_test
