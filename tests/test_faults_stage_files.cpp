// Broken and odd stage files chosen on the stage select, end to end: the bad
// ones are refused with their reason and the game stays on the choice with
// nothing lost; the odd but readable ones play without leaving the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "enemy/enemy.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "test_maps.h"
#include "test_program_frames.h"
#include "world/world.h"

using namespace program_test;

namespace {

constexpr int select_progress = 2;  // every entry on offer
constexpr int parts_before = 7;

std::string stage_path(int entry) { return "media/stage/stage" + std::to_string(entry) + ".csv"; }

void put_stage_file(int entry, const std::string& bytes)
{
    std::filesystem::create_directories("media/stage");
    std::filesystem::remove_all(stage_path(entry));
    std::ofstream(stage_path(entry), std::ios::binary) << bytes;
}

// The entities' pictures and sounds, from the game folder, so the stages draw as in the game.
void load_entity_media_once()
{
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    ensure_headless_kit();
    load_player_media();
    load_item_media();
    load_enemy_media();
    load_bullet_images();
}

// Bytes from a fixed seed, never a comma, a line end or a digit: any reading
// of them is a row of zeros.
std::string garbage_without_structure(std::size_t size)
{
    std::uint32_t state = 12345;
    std::string bytes;
    while (bytes.size() < size) {
        state = state * 1664525u + 1013904223u;
        char c = static_cast<char>(state >> 24);
        if (c == ',' || c == '\n' || (c >= '0' && c <= '9')) continue;
        bytes += c;
    }
    return bytes;
}

// Garbage cut into lines at every 97th byte, with stray digits and commas.
std::string garbage_lines(std::size_t size)
{
    std::string bytes = garbage_without_structure(size);
    for (std::size_t i = 0; i < bytes.size(); i += 97) bytes[i] = '\n';
    for (std::size_t i = 31; i < bytes.size(); i += 53) bytes[i] = ',';
    for (std::size_t i = 40; i < bytes.size(); i += 89) bytes[i] = static_cast<char>('0' + i % 13 % 10);
    return bytes;
}

// A walled map whose outer ring holds entity codes instead of walls, corners
// included; the ring inside it is wall so the codes sit on the very edge.
std::string entities_on_the_border(int columns, int rows)
{
    const int codes[] = {
        map_cell_of(potato_kind), map_cell_of(kinoko_kind), map_cell_of(fugu_kind), map_cell_of(bee_kind),
        map_cell_of(flower_kind), cell_small_tank,          cell_big_tank,          cell_part};
    int next = 0;
    stage_grid grid = open_floor(columns, rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            bool edge = r == 0 || c == 0 || r == rows - 1 || c == columns - 1;
            bool ring = r == 1 || c == 1 || r == rows - 2 || c == columns - 2;
            grid[r][c] = edge ? codes[next++ % 8] : ring ? cell_wall : cell_open;
        }
    }
    return stage_file_text(grid);
}

// The stage select with every entry offered and some parts won, cursor on `entry`.
game& at_stage_select(int entry)
{
    game& g = game_in_scene(scene_stage_select, 5);
    progress = select_progress;
    select_cursor = entry;
    parts_collected = parts_before;
    current_track = 0;
    return g;
}

// Presses confirm on the current entry, from a released key.
void confirm(game& g)
{
    release_all();
    run_frames(g);
    hold({.keys = {key_code_z}});
    run_frames(g);
    release_all();
}

bool logged(const std::string& text)
{
    const auto& lines = kit::log_lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
}

struct refused_file {
    const char* what;
    std::string bytes;  // ignored for "missing" and "a folder"
    std::string reason;
};

TEST(FaultsStageFiles, BadFilesAreRefusedAndTheGameStaysOnTheChoice)
{
    const std::string good_rows = stage_map_text(3);
    const refused_file cases[] = {
        {"missing", "", "cannot be opened"},
        {"a folder", "", "is a folder, not a file"},
        {"empty", "", "is empty"},
        // Only a last line without its line end can hold no value at all.
        {"only commas", ",,,,", "line 1 holds no value"},
        {"garbage ending in commas", garbage_lines(3000) + "\n,,,,", "line 31 holds no value"},
        {"a map cut short after a comma", good_rows + ",", "line 31 holds no value"},
    };
    for (int entry = first_stage_entry; entry <= boss_entry; ++entry) {
        for (const refused_file& c : cases) {
            SCOPED_TRACE(testing::Message() << "entry " << entry << ", " << c.what);
            working_folder folder("refused-" + std::to_string(entry) + "-" + std::to_string(&c - cases));
            std::string what = c.what;
            if (what == "a folder") {
                std::filesystem::create_directories(stage_path(entry));
            } else if (what != "missing") {
                put_stage_file(entry, c.bytes);
            }
            game& g = at_stage_select(entry);
            player = player_record{};
            player.x = 4321;
            confirm(g);

            EXPECT_EQ(g.scene, scene_stage_select);
            EXPECT_EQ(current_stage, nullptr);
            EXPECT_EQ(current_world, nullptr);
            EXPECT_EQ(progress, select_progress);
            EXPECT_EQ(select_cursor, entry);
            EXPECT_EQ(parts_collected, parts_before);
            EXPECT_EQ(current_track, 0) << "the music goes on";
            EXPECT_TRUE(effects.empty()) << "no fade into a stage";
            EXPECT_EQ(player.x, 4321) << "the player was not reset for a stage that never started";

            const std::string said = "Stage file " + stage_path(entry) + ": " + c.reason;
            EXPECT_TRUE(logged(said)) << said;
            const auto& debug = kit::debug_lines();
            ASSERT_FALSE(debug.empty());
            EXPECT_EQ(debug.back(), said);

            // The choice still works: the next frames move the cursor as ever.
            hold({.keys = {key_code_down}});
            run_frames(g);
            EXPECT_EQ(select_cursor, entry - 1);
            EXPECT_EQ(g.scene, scene_stage_select);
        }
    }
}

TEST(FaultsStageFiles, ARefusedStageDoesNotStopTheNextGoodOne)
{
    working_folder folder("refused-then-good");
    put_stage_file(1, "");
    game& g = at_stage_select(1);
    confirm(g);
    ASSERT_EQ(g.scene, scene_stage_select);

    put_stage_file(1, stage_map_text(3));
    confirm(g);
    EXPECT_EQ(g.scene, scene_play);
    ASSERT_NE(current_stage, nullptr);
    ASSERT_NE(current_world, nullptr);
    EXPECT_EQ(current_world->parts_left, 3);
    EXPECT_EQ(map_columns, 12);
    EXPECT_EQ(map_rows, 30);
    EXPECT_EQ(parts_collected, parts_before);
    current_stage.reset();
}

struct odd_map {
    const char* what;
    std::string bytes;
    int columns, rows;
    bool entities_stay_inside;  // every enemy and item keeps its centre within the map
};

// A long cycle of the controls a player uses in a stage, M included.
void hold_stage_input(int frame)
{
    switch (frame / 25 % 8) {
    case 0: hold({.keys = {key_code_right, key_code_x}}); break;
    case 1: hold({.keys = {key_code_right, key_code_z}}); break;
    case 2: hold({.keys = {key_code_left}}); break;
    case 3: hold({.keys = {key_code_down, key_code_z}}); break;
    case 4: hold({.keys = {key_code_x}, .hat = 9000}); break;
    case 5: hold({.keys = {key_code_left, key_code_x, key_code_m}}); break;
    case 6: hold({.buttons = {1, 3}, .hat = 27000}); break;
    default: release_all(); break;
    }
}

bool inside(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

TEST(FaultsStageFiles, OddButReadableMapsPlayWithoutLeavingTheMap)
{
    load_entity_media_once();
    // Six values, one of them a field of 99 990 digits (it saturates and means empty space).
    const std::string long_line = "1," + std::string(99990, '7') + ",1,1,1,1";
    ASSERT_EQ(long_line.size(), 100000u);
    const std::string map = stage_map_text(2);
    const std::string first_row = map.substr(0, map.find('\n') + 1);
    const std::string after_first = map.substr(first_row.size());
    const std::string ragged = "1,1,1,1,1,1,1,1,1,1\n1,0,12\n1\n" + std::string("1,0,0,0,0,0,0,0,0,0,0,0,0,0,1\n") +
                               "1,0,0,2,0,0,0,0,0,1\n1,10,11,12,5,0,0,0,4\n1,1,1,1,1,1,1,1,1,1,1,1\n";
    std::string cr_only = map;
    std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');

    const odd_map cases[] = {
        {"a 100 000-character first line", long_line + "\n" + after_first, 6, 30, true},
        {"a 100 000-character line inside", first_row + long_line + "\n" + after_first, 12, 31, true},
        {"ragged rows", ragged, 10, 7, true},
        {"entity codes on the border", entities_on_the_border(14, 12), 14, 12, true},
        {"garbage bytes without commas", garbage_without_structure(5000), 1, 1, true},
        // 62 line ends, two of them overwritten by a comma and a digit: 61 rows.
        {"garbage lines with stray digits", garbage_lines(6000), 1, 61, true},
        {"only NUL bytes", std::string(64, '\0'), 1, 1, true},
        {"a lone line end", "\n", 1, 1, true},
        {"old Mac line ends", cr_only, 30 * 12 - 29, 1, true},
    };
    for (int entry : {1, 3}) {
        for (const odd_map& c : cases) {
            SCOPED_TRACE(testing::Message() << "entry " << entry << ", " << c.what);
            working_folder folder("odd-" + std::to_string(entry) + "-" + std::to_string(&c - cases));
            put_stage_file(entry, c.bytes);
            game& g = at_stage_select(entry);
            confirm(g);
            ASSERT_EQ(g.scene, scene_play);
            ASSERT_NE(current_stage, nullptr);
            ASSERT_NE(current_world, nullptr);
            EXPECT_EQ(map_columns, c.columns);
            EXPECT_EQ(map_rows, c.rows);

            const float width = static_cast<float>(map_columns * cell_size);
            const float height = static_cast<float>(map_rows * cell_size);
            for (int frame = 0; frame < 400 && current_world; ++frame) {
                hold_stage_input(frame);
                run_frames(g);
                if (g.scene != scene_play || !current_world) continue;
                ASSERT_TRUE(inside(player.x, -cell_size, width + cell_size)) << "frame " << frame << ": x " << player.x;
                ASSERT_TRUE(inside(player.y, -cell_size, height + cell_size))
                    << "frame " << frame << ": y " << player.y;
                if (!c.entities_stay_inside) continue;
                for (const auto& foe : current_world->enemies) {
                    ASSERT_TRUE(inside(foe->x, -2 * cell_size, width + 2 * cell_size)) << "frame " << frame;
                    ASSERT_TRUE(inside(foe->y, -2 * cell_size, height + 2 * cell_size)) << "frame " << frame;
                }
                for (const auto& thing : current_world->items) {
                    ASSERT_TRUE(inside(thing->x, 0, width)) << "frame " << frame << ": item x " << thing->x;
                    ASSERT_TRUE(inside(thing->y, 0, height)) << "frame " << frame << ": item y " << thing->y;
                }
            }
            current_stage.reset();
        }
    }
}

}  // namespace
