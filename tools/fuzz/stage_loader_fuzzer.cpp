// Fuzz target: any bytes as a stage file. The text is parsed; a map that
// loads is then played for a few frames as an ordinary stage and as the
// spider's lair, with the player running, rising and shooting, so that odd
// shapes (ragged rows, entities on the border, tiny or huge maps) reach the
// world update, the wall tests and the drawing.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "player/player.h"
#include "services/input.h"
#include "services/random.h"
#include "world/stage.h"
#include "world/stage_file.h"
#include "world/world.h"

namespace {

constexpr int frames_per_stage = 24;
constexpr std::size_t most_cells_played = 20000;  // bigger maps are only parsed

void check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "stage loader fuzz: %s\n", what);
    std::abort();
}

// The stages read their files from the working folder: a scratch folder of
// this process, entered only while a stage is built, so the fuzzer's own
// relative paths (corpus, artifacts) keep their meaning.
std::filesystem::path scratch_folder;

void make_scratch_folder()
{
    scratch_folder = std::filesystem::temp_directory_path() / ("torlune-fuzz-stage-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch_folder / "media" / "stage");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_folder, ignored);
    });
}

struct in_scratch_folder {
    std::filesystem::path before = std::filesystem::current_path();
    in_scratch_folder() { std::filesystem::current_path(scratch_folder); }
    ~in_scratch_folder() { std::filesystem::current_path(before); }
};

void write_stage_files(std::string_view text)
{
    for (const char* name : {"media/stage/stage1.csv", "media/stage/stage3.csv"}) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
}

// Right and shoot on alternate frames, rising for a while, then left.
void press_keys_of_frame(int frame)
{
    unsigned char keys[256] = {};
    keys[frame < frames_per_stage / 2 ? 205 : 203] = 1;
    if (frame % 2 == 0) keys[44] = 1;
    if (frame >= 4 && frame < 12) keys[45] = 1;
    DINPUT_JOYSTATE pad;
    kit::set_scripted_input(keys, pad);
}

void play(stage& level)
{
    if (!level.loaded()) return;
    check(current_world != nullptr, "a loaded stage has no world");
    check(map_rows == static_cast<int>(current_world->grid.size()), "map_rows differs from the grid");
    for (int frame = 0; frame < frames_per_stage; ++frame) {
        press_keys_of_frame(frame);
        update_input();
        ClearDrawScreen();
        if (level.update() != 0) break;
        ScreenFlip();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    make_scratch_folder();
    kit::set_headless(true);
    check(DxLib_Init() == 0, "the headless kit does not start");
    SetDrawScreen(DX_SCREEN_BACK);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    stage_grid grid;
    std::string reason;
    if (!parse_stage_text(text, grid, reason)) {
        check(!reason.empty(), "a refused stage gives no reason");
        return 0;
    }
    std::size_t cells = 0;
    for (const auto& row : grid) {
        check(!row.empty(), "an accepted stage has an empty row");
        cells += row.size();
    }
    if (cells > most_cells_played) return 0;

    in_scratch_folder scratch;
    write_stage_files(text);
    game_srand(static_cast<unsigned int>(size));
    {
        stage ordinary(0);
        check(ordinary.loaded(), "a parsed stage file does not load");
        play(ordinary);
    }
    check(current_world == nullptr, "the ordinary stage left its world behind");
    {
        bossStage lair;
        play(lair);
    }
    check(current_world == nullptr, "the spider's lair left its world behind");
    kit::clear_debug_lines();
    return 0;
}
