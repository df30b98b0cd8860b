// The enemies' pictures: each kind's sheets as its row has them.
#include "enemy/enemy.h"
#include "kit/kit.h"

namespace {
std::vector<int> load_sheet(const char* name, const enemy_sheet& sheet)
{
    std::vector<int> handles(static_cast<std::size_t>(sheet.count), -1);  // a sheet that fails stays undrawable
    LoadDivGraph(name, sheet.count, sheet.across, sheet.down, sheet.cell_width, sheet.cell_height, handles.data(),
                 FALSE);
    return handles;
}

// The pictures from `start` on become the kind's next animation.
void split_first_animation(int kind, int start)
{
    auto& first = enemy_anims[kind].front();
    std::vector<int> rest(first.begin() + start, first.end());
    first.resize(static_cast<std::size_t>(start));
    enemy_anims[kind].push_back(std::move(rest));
}
}  // namespace

std::vector<std::vector<int>> enemy_anims[enemy_kind_count];

void load_enemy_media()
{
    for (int kind = 0; kind < enemy_kind_count; ++kind) {
        const enemy_kind& row = enemy_kinds[kind];
        enemy_anims[kind].clear();
        for (const char* sheet : row.sheets)
            if (sheet) enemy_anims[kind].push_back(load_sheet(sheet, row.sheet));
        if (row.split_at > 0 && row.split_at < row.sheet.count) split_first_animation(kind, row.split_at);
    }
}
