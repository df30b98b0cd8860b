#include "test_enemy_arena.h"

#include <cstdint>

#include "kit/kit.h"
#include "services/sound_effects.h"

namespace {
// Lowest byte first: 88200 is 0x15888, so four bytes give 88 58 01 00.
void put_le(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A short silent mono 16-bit PCM file.
std::string silent_wav()
{
    const std::uint32_t samples = 441, data_bytes = samples * 2;
    std::string w = "RIFF";
    put_le(w, 36 + data_bytes, 4);
    w += "WAVEfmt ";
    put_le(w, 16, 4);
    put_le(w, 1, 2);      // PCM
    put_le(w, 1, 2);      // mono
    put_le(w, 44100, 4);  // rate
    put_le(w, 88200, 4);  // bytes per second
    put_le(w, 2, 2);      // block
    put_le(w, 16, 2);     // bits
    w += "data";
    put_le(w, data_bytes, 4);
    w.append(data_bytes, '\0');
    return w;
}
}  // namespace

int plays_of(const std::string& file_suffix)
{
    int count = 0;
    for (const std::string& file : kit::sounds_played_this_frame()) {
        if (file.size() >= file_suffix.size() &&
            file.compare(file.size() - file_suffix.size(), file_suffix.size(), file_suffix) == 0) {
            ++count;
        }
    }
    return count;
}

void use_fixture_shot_sound()
{
    ensure_headless_kit();
    static int handle = LoadSoundMem(write_fixture("enemy_shoot.wav", silent_wav()).c_str(), 3, -1);
    sound_effect_handles[sound_enemy_shot] = handle;
}

int red_picture(int size)
{
    ensure_headless_kit();
    const std::string path = test_temp_dir() + "/red" + std::to_string(size) + ".png";
    // Draws on the real screen and wipes it afterwards, so call this before drawing anything a
    // test will read.
    ClearDrawScreen();
    DrawBox(0, 0, size, size, GetColor(255, 0, 0), TRUE);
    kit::save_screen_png(path);
    ClearDrawScreen();
    int handle = -1;
    LoadDivGraph(path.c_str(), 1, 1, 1, size, size, &handle, FALSE);
    return handle;
}
