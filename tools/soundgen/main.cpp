// torlune-soundgen ASSETS GAME_DIR: renders assets/sound/*.txt to
// GAME_DIR/media/se/*.wav and assets/music/*.mml to GAME_DIR/media/bgm/*.mp3.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "effect.h"
#include "mp3_file.h"
#include "music.h"
#include "params.h"
#include "score.h"
#include "wav_file.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// A folder that does not exist gives an empty list, so a project without music or sounds still
// builds. The extension is compared exactly, dot and case included.
std::vector<fs::path> sources(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> found;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == extension) found.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the order of work and of the printed lines
    // the same from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Handles one recipe at a time. An exception from any of them ends the whole run, and the files
// written before it stay.
void make_effects(const fs::path& assets, const fs::path& game)
{
    fs::create_directories(game / "media" / "se");
    for (const auto& source : sources(assets / "sound", ".txt")) {
        auto samples = render_effect(read_effect(source.string()));
        // The ending is appended to the stem as text, so a dot within the name survives: a.b.txt
        // becomes a.b.wav.
        write_wav((game / "media" / "se" / source.stem()).string() + ".wav", samples, 1);
        std::printf("  se/%s.wav  %.2f s\n", source.stem().c_str(), static_cast<double>(samples.size()) / sample_rate);
    }
}

void make_music(const fs::path& assets, const fs::path& game)
{
    fs::create_directories(game / "media" / "bgm");
    for (const auto& source : sources(assets / "music", ".mml")) {
        auto start = std::chrono::steady_clock::now();
        Track track = render_score(read_score(source.string()));
        const size_t frames = track.stereo.size() / 2;  // left and right samples
        write_mp3((game / "media" / "bgm" / source.stem()).string() + ".mp3", track.stereo, 160);
        std::printf("  bgm/%s.mp3  %.2f s, loop %.3f s, seam %.2g, made in %.2f s\n", source.stem().c_str(),
                    static_cast<double>(frames) / sample_rate, static_cast<double>(track.loop_sample) / sample_rate,
                    track.seam_mismatch, seconds_since(start));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: torlune-soundgen ASSETS_DIR GAME_DIR\n");
        return 2;
    }
    // Catches standard exceptions as well as the tools' own errors, such as std::stod refusing a
    // word in a recipe. These give status 1, a wrong argument count 2.
    try {
        auto start = std::chrono::steady_clock::now();
        make_effects(argv[1], argv[2]);
        make_music(argv[1], argv[2]);
        std::printf("sound and music made in %.2f s\n", seconds_since(start));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "torlune-soundgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
