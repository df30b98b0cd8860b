// The seven enemy kinds: sizes, lives, contact damage, pictures and sounds.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "enemy/enemy.h"
#include "kit/kit.h"

namespace {
constexpr enemy_kind standard_kinds[enemy_kind_count] = {
    {"じゃがいも", 64, 64, 100, 4},
    {"ふぐ", 64, 64, 100, 3},
    {"はち", 64, 64, 50, 1},
    {"きのこ", 64, 64, 200, 4},
    {"はな", 64, 64, 150, 1},
    {"くも", 128, 128, 2000, 7},
    {"こぐも", 32, 32, 50, 1},
};

struct picture_sheet {
    int count, across, down;
};

// enemy0.png .. enemy4.png, one sheet per ordinary kind.
constexpr picture_sheet ordinary_sheets[5] = {
    {24, 10, 3}, {22, 10, 3}, {2, 2, 1}, {57, 10, 6}, {14, 10, 2},
};

inline constexpr int kinoko_kind = 3, kinoko_walk_start = 35;
inline constexpr int flower_kind = 4, flower_shoot_start = 2;
inline constexpr int boss_kind = 5, small_spi_kind = 6;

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

enemy_kind enemy_kinds[enemy_kind_count] = {
    standard_kinds[0], standard_kinds[1], standard_kinds[2], standard_kinds[3],
    standard_kinds[4], standard_kinds[5], standard_kinds[6],
};
std::vector<std::vector<int>> enemy_anims[enemy_kind_count];
int se_enemy_shoot = -1;
int se_enemy_destroy = -1;

void load_enemy_media()
{
    for (int k = 0; k < enemy_kind_count; ++k) {
        enemy_kinds[k] = standard_kinds[k];
        enemy_anims[k].clear();
    }

    char name[128];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "media/enemy/enemy%d.png", i);
        enemy_anims[i].push_back(load_sheet(name, ordinary_sheets[i], 64));
    }
    split_first_animation(kinoko_kind, kinoko_walk_start);
    split_first_animation(flower_kind, flower_shoot_start);

    for (int n = 1; n <= 3; ++n) {
        std::snprintf(name, sizeof name, "media/enemy/boss%d.png", n);
        enemy_anims[boss_kind].push_back(load_sheet(name, {5, 5, 1}, 128));
    }
    enemy_anims[small_spi_kind].push_back(load_sheet("media/enemy/boss_kid.png", {4, 4, 1}, 32));

    se_enemy_shoot = LoadSoundMem("media/se/enemy_shoot.wav", 3, -1);
    se_enemy_destroy = LoadSoundMem("media/se/enemy_destroy.wav", 3, -1);
}
