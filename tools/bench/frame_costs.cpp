// Frame costs: one frame is the main loop's pass (clear, input, scene with the
// world update and drawing, effects) plus the flip, timed on this thread's CPU
// clock so that other processes on the machine do not count.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "bench.h"
#include "enemy/boss.h"
#include "enemy/enemy.h"
#include "kit/kit.h"
#include "player/bullet.h"
#include "player/player.h"
#include "program/game.h"
#include "program/scenes.h"
#include "services/media.h"
#include "services/random.h"
#include "world/stage.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int fade_frames = 130;  // the fade-in of a started stage is over
constexpr int calm_frames = 120;  // measured per run on the first stage
constexpr int heavy_frames = 8;   // measured per run once the brood is out
constexpr int brood_size = 23;
constexpr int homing_tick = 61;   // small spiders past their flight home in slowly
constexpr int player_shots = 32;  // one shot per two frames across the screen width
constexpr int enemy_shots = 32;

double clock_ms(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void hold_keys(std::initializer_list<int> keys)
{
    unsigned char down[256] = {};
    for (int key : keys) down[key] = 1;
    DINPUT_JOYSTATE pad;
    kit::set_scripted_input(down, pad);
}

void timed_frame(game& g, std::vector<double>* cpu, std::vector<double>* wall)
{
    const double cpu_start = clock_ms(CLOCK_THREAD_CPUTIME_ID);
    const double wall_start = clock_ms(CLOCK_MONOTONIC);
    g.run_frame();
    ScreenFlip();
    if (cpu) cpu->push_back(clock_ms(CLOCK_THREAD_CPUTIME_ID) - cpu_start);
    if (wall) wall->push_back(clock_ms(CLOCK_MONOTONIC) - wall_start);
}

// The stage-select entry chosen as a player would, the stage's fade run out;
// the first frames, which make the stage's pictures drawable, are timed apart.
void start_stage(game& g, int entry, std::vector<double>* opening_cpu = nullptr)
{
    g.scene = scene_stage_select;
    select_cursor = entry;
    progress = entry - 1;
    g.start_chosen_stage();
    g.scene_frame = 0;
    hold_keys({});
    std::vector<double> opening;
    for (int i = 0; i < fade_frames; ++i) timed_frame(g, i < 2 ? &opening : nullptr, nullptr);
    if (opening_cpu) opening_cpu->push_back(*std::max_element(opening.begin(), opening.end()));
}

// The centres of the open map cells on the screen, away from the player.
std::vector<point2> open_cells_on_screen()
{
    std::vector<point2> cells;
    const point2 origin = view_origin();
    const int player_column = static_cast<int>(player.x) / cell_size;
    const int player_row = static_cast<int>(player.y) / cell_size;
    const int first_column = static_cast<int>(origin.x) / cell_size + 1;
    const int first_row = static_cast<int>(origin.y) / cell_size + 1;
    for (int row = first_row; row < first_row + 480 / cell_size - 1; ++row) {
        for (int column = first_column; column < first_column + 640 / cell_size - 1; ++column) {
            if (current_world->is_wall(row, column)) continue;
            if (std::abs(row - player_row) <= 1 && std::abs(column - player_column) <= 1) continue;
            cells.push_back({column * cell_size + cell_size / 2.0f, row * cell_size + cell_size / 2.0f});
        }
    }
    return cells;
}

// The spider's lair at its busiest: the spider breeds its whole brood, then
// the brood, the spider and a screenful of shots of every kind are gathered
// on the screen.
void gather_the_brood(game& g)
{
    auto* lair = dynamic_cast<bossStage*>(current_stage.get());
    if (!lair || !lair->boss_in_world()) return;
    player.infinite_air = true;
    enemy* spider = lair->boss_enemy;
    spider->x = player.x + 192;
    spider->y = player.y - 64;
    spider->anim = boss::breeding;
    spider->anim_tick = 0;
    auto brood = [] {
        return std::count_if(current_world->enemies.begin(), current_world->enemies.end(),
                             [](const auto& foe) { return foe->kind == small_spi_kind; });
    };
    for (int i = 0; i < 200 && brood() < brood_size; ++i) timed_frame(g, nullptr, nullptr);

    std::vector<point2> cells = open_cells_on_screen();
    if (cells.empty()) return;
    std::size_t next = 0;
    auto next_cell = [&] { return cells[next++ % cells.size()]; };
    spider->x = next_cell().x;
    spider->y = next_cell().y;
    for (auto& foe : current_world->enemies) {
        if (foe->kind != small_spi_kind) continue;
        const point2 at = next_cell();
        foe->x = at.x;
        foe->y = at.y;
        foe->tick = std::max(foe->tick, homing_tick);
    }
    player_bullets.clear();
    const point2 origin = view_origin();
    for (int i = 0; i < player_shots; ++i) {
        const float x = origin.x + 10 + i * 20.0f;
        player_bullets.push_back(bullet{x, player.y - 8 + (i % 3) * 8, 0, player_bullet});
    }
    current_world->enemy_bullets.clear();
    for (int i = 0; i < enemy_shots; ++i) {
        const point2 at = next_cell();
        const float angle = static_cast<float>(i * std::numbers::pi / 16);
        current_world->enemy_bullets.push_back(bullet{at.x, at.y, angle, plant_bullet + i % 3});
    }
}

int enemies_on_screen()
{
    return static_cast<int>(std::count_if(current_world->enemies.begin(), current_world->enemies.end(),
                                          [](const auto& foe) { return foe->on_screen; }));
}

}  // namespace

frame_costs measure_frame_costs(int runs)
{
    frame_costs costs;
    kit::set_headless(true);
    game_srand(1);
    auto g = std::make_unique<game>();
    if (!g->kit_ready) return costs;
    load_media();
    for (int run = 0; run < runs; ++run) {
        game_srand(static_cast<unsigned int>(run + 1));
        start_stage(*g, 1, &costs.stage_opening_cpu_ms);
        hold_keys({});
        for (int i = 0; i < calm_frames; ++i) timed_frame(*g, &costs.calm_cpu_ms, &costs.calm_wall_ms);

        start_stage(*g, 3);
        gather_the_brood(*g);
        for (int i = 0; i < heavy_frames; ++i) {
            // The shots of the first measured frame are counted before it moves them.
            if (i == 0 && current_world) {
                costs.heavy_bullets = static_cast<int>(player_bullets.size() + current_world->enemy_bullets.size());
                costs.heavy_small_spiders =
                    static_cast<int>(std::count_if(current_world->enemies.begin(), current_world->enemies.end(),
                                                   [](const auto& foe) { return foe->kind == small_spi_kind; }));
            }
            timed_frame(*g, &costs.heavy_cpu_ms, &costs.heavy_wall_ms);
            if (i == 0 && current_world) costs.heavy_enemies_on_screen = enemies_on_screen();
        }
    }
    current_stage.reset();
    g.reset();
    return costs;
}
