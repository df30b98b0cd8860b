#include "program/game.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "kit/kit.h"
#include "program/effects.h"
#include "program/pause_panel.h"
#include "program/pictures_ahead.h"
#include "program/scene_rows.h"
#include "program/scenes.h"
#include "services/input.h"
#include "services/media.h"
#include "services/screen.h"
#include "services/text.h"

namespace {

void set_up_kit()
{
    SetDrawScreen(DX_SCREEN_BACK);
    SetUseDXArchiveFlag(FALSE);
    SetDXArchiveExtension("");
    SetDXArchiveKeyString("");
    SetUseZBuffer3D(FALSE);
    SetWriteZBuffer3D(FALSE);
    reset_program_state();
    create_fonts();
    reset_input_counters();
    set_up_pause_panel();
}

// Beside the media in the build, among the desktop's icons when installed
// (share/torlune, or share/games/torlune from the Debian package).
std::string window_icon_file()
{
    const char* places[] = {"icons/hicolor/64x64/apps/torlune.png",
                            "../icons/hicolor/64x64/apps/net.torlune.Torlune.png",
                            "../../icons/hicolor/64x64/apps/net.torlune.Torlune.png"};
    // With an error code, exists answers false on a failed lookup instead of throwing, and the
    // search goes on.
    std::error_code error;
    for (const char* place : places)
        if (std::filesystem::exists(place, error)) return place;
    return places[0];
}

}  // namespace

game::game()
{
    SetGraphMode(screen_width, screen_height, 32, 60);
    SetMainWindowText(caption);
    SetWindowIconFile(window_icon_file().c_str());
    ChangeWindowMode(windowed);
    SetOutApplicationLogValidFlag(TRUE);
    kit_ready = DxLib_Init() != -1;
    if (kit_ready) set_up_kit();

    // Member pointers to virtual operations, so a derived game's scenes are the ones called.
    for (std::size_t row = 0; row < scene_rows.size(); ++row) scene_table[row] = scene_rows[row].run;
    scene_frame = 0;
}

game::~game()
{
    DxLib_End();
    reset_program_state();
}

int game::run(const std::function<void()>& frame)
{
    // The first frame has no frame before it to decode its pictures after.
    kit::prepare_pictures(pictures_ahead(scene, scene_frame), true);
    if (frame) return kit::run_frames(frame);
    return kit::run_frames([this] { run_frame(); });
}

void game::run_frame()
{
    ClearDrawScreen();
    update_input();
    run_scene();
    ++scene_frame;
    kit::prepare_pictures(pictures_ahead(scene, scene_frame));
}

void game::run_scene()
{
    const int row = static_cast<int>(scene);
    // The range is tested on the signed row, before the cast could turn a negative one into a huge
    // index.
    if (row < 0 || row >= scene_count || !scene_table[static_cast<std::size_t>(row)]) {
        kit::log("there is no scene " + std::to_string(row) + ": the title comes next");
        switch_scene(scene_title);
        return;
    }
    (this->*scene_table[static_cast<std::size_t>(row)])();
}

void game::switch_scene(scene_number next)
{
    scene = next;
    // run_frame adds one once the scene returns, so the next scene begins at frame 0; a 0 here
    // would make it begin at 1.
    scene_frame = -1;
}

void reset_program_state()
{
    clear_music_table();
    effects.clear();
}
