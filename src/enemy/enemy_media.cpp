// The enemies' pictures and sounds: one sheet per kind, some split into two animations.
#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "enemy/enemy.h"
#include "kit/kit.h"
#include "services/tables.h"

namespace {
struct picture_sheet {
    int count;   // pictures taken, in reading order
    int across;  // cells per row of the sheet
    int down;    // rows of the sheet
};

// enemy0.png .. enemy4.png, one sheet per ordinary kind, in the order of enemy_kind_id.
inline constexpr int ordinary_kind_count = flower_kind + 1;
constexpr std::array<picture_sheet, ordinary_kind_count> ordinary_sheets =
    one_row_each<picture_sheet, ordinary_kind_count>({
        {.count = 24, .across = 10, .down = 3},
        {.count = 22, .across = 10, .down = 3},
        {.count = 2, .across = 2, .down = 1},
        {.count = 57, .across = 10, .down = 6},
        {.count = 14, .across = 10, .down = 2},
    });
inline constexpr int ordinary_cell = 64;
// boss1.png .. boss3.png: approaching, leaping, breeding.
inline constexpr int boss_sheet_count = 3;
constexpr picture_sheet boss_sheet = {.count = 5, .across = 5, .down = 1};
inline constexpr int boss_cell = 128;
constexpr picture_sheet brood_sheet = {.count = 4, .across = 4, .down = 1};
inline constexpr int brood_cell = 32;

// Where the sheet's second animation begins.
inline constexpr int kinoko_walk_start = 35;
inline constexpr int flower_shoot_start = 2;

std::vector<int> load_sheet(const char* name, picture_sheet sheet, int cell)
{
    int handles[64];
    std::fill(std::begin(handles), std::end(handles), -1);  // a sheet that fails stays undrawable
    LoadDivGraph(name, sheet.count, sheet.across, sheet.down, cell, cell, handles, FALSE);
    return std::vector<int>(handles, handles + sheet.count);
}

// The pictures from `start` on become the kind's next animation.
void split_first_animation(int kind, int start)
{
    auto& first = enemy_anims[kind].front();
    std::vector<int> rest(first.begin() + start, first.end());
    first.resize(start);
    enemy_anims[kind].push_back(std::move(rest));
}
}  // namespace

std::vector<std::vector<int>> enemy_anims[enemy_kind_count];
int se_enemy_shoot = -1;
int se_enemy_destroy = -1;

void load_enemy_media()
{
    for (auto& animations : enemy_anims) animations.clear();

    char name[128];
    for (int i = 0; i < ordinary_kind_count; ++i) {
        std::snprintf(name, sizeof name, "media/enemy/enemy%d.png", i);
        enemy_anims[i].push_back(load_sheet(name, ordinary_sheets[i], ordinary_cell));
    }
    split_first_animation(kinoko_kind, kinoko_walk_start);
    split_first_animation(flower_kind, flower_shoot_start);

    for (int n = 1; n <= boss_sheet_count; ++n) {
        std::snprintf(name, sizeof name, "media/enemy/boss%d.png", n);
        enemy_anims[boss_kind].push_back(load_sheet(name, boss_sheet, boss_cell));
    }
    enemy_anims[small_spi_kind].push_back(load_sheet("media/enemy/boss_kid.png", brood_sheet, brood_cell));

    se_enemy_shoot = LoadSoundMem("media/se/enemy_shoot.wav", 3, -1);
    se_enemy_destroy = LoadSoundMem("media/se/enemy_destroy.wav", 3, -1);
}
