#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "item/item.h"
#include "kit/kit.h"
#include "player/bullet.h"
#include "player/player.h"
#include "services/stage_count.h"
#include "test_support.h"
#include "world/stage.h"
#include "world/stage_file.h"
#include "world/world.h"

namespace {

// One parser case: `what` labels a failure, `text` is the input and `rows` the grid it must give.
struct odd_text {
    const char* what;
    std::string text;
    stage_grid rows;
};

TEST(WorldStageFile, ReadsOddLinesTheWayTheMapsExpect)
{
    const odd_text cases[] = {
        {"empty line", "\n", {{0}}},
        {"only commas", ",,,\n", {{0}}},
        {"plain line", "1,0,1\n", {{1, 0, 1}}},
        {"trailing comma gives a final 0", "1,0,1,\n", {{1, 0, 1, 0}}},
        {"double comma is one separator", "1,,0\n", {{1, 0}}},
        {"leading commas are skipped", ",,7,8\n", {{7, 8}}},
        {"atoi reading", " 12abc,-3,+4,x\n", {{12, -3, 4, 0}}},
        {"CRLF lines", "1,2\r\n3,4\r\n", {{1, 2}, {3, 4}}},
        {"CRLF after a trailing comma", "1,2,\r\n", {{1, 2, 0}}},
        {"last line without line end", "1,1\n5,6", {{1, 1}, {5, 6}}},
        {"empty line after the map", "1,1\n\n", {{1, 1}, {0}}},
        {"last line only a comma and a line end", "9\n,\n", {{9}, {0}}},
    };
    for (const auto& c : cases) {
        stage_grid grid;
        std::string reason;
        EXPECT_TRUE(parse_stage_text(c.text, grid, reason)) << c.what << ": " << reason;
        EXPECT_EQ(grid, c.rows) << c.what;
    }
}

TEST(WorldStageFile, AVeryLongLineStaysOneRow)
{
    // As many values as a row may have, each written long (atoi reads the zeros).
    std::string line;
    for (int i = 1; i < stage_most_cells_a_side; ++i) line += "000000000000000000000001,";
    line += "2\n";
    ASSERT_GT(line.size(), 99999u);
    stage_grid grid;
    std::string reason;
    ASSERT_TRUE(parse_stage_text(line + "3\n", grid, reason)) << reason;
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0].size(), std::size_t(stage_most_cells_a_side));
    EXPECT_EQ(grid[0].back(), 2);
    EXPECT_EQ(grid[1], std::vector<int>{3});
}

// Beyond the bound a row or a line too many is refused, saying which, before
// the world's positions (cell times cell size) could grow out of range.
TEST(WorldStageFile, RowsAndColumnsBeyondTheBoundAreRefused)
{
    std::string row = "1";
    for (int i = 0; i < stage_most_cells_a_side; ++i) row += ",1";
    const std::string one_too_many_lines(std::size_t(stage_most_cells_a_side) + 1, '\n');
    struct refused {
        std::string text, reason;
    } rows[] = {
        {"1\n" + row + "\n", "line 2 holds more than 4096 values, the most a stage row may have"},
        {one_too_many_lines, "has more than 4096 lines, the most a stage may have"},
    };
    for (const refused& r : rows) {
        stage_grid grid;
        std::string reason;
        EXPECT_FALSE(parse_stage_text(r.text, grid, reason));
        EXPECT_EQ(reason, r.reason);
        EXPECT_TRUE(grid.empty());
    }
}

TEST(WorldStageFile, FieldsReadLikeAtoiAndSaturate)
{
    const std::pair<const char*, int> cases[] = {
        {" 12abc", 12},
        {"-3", -3},
        {"+7", 7},
        {"abc", 0},
        {"\n", 0},
        {"\t 5\n", 5},
        {"- 5", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [field, value] : cases) EXPECT_EQ(read_stage_field(field), value) << field;
}

TEST(WorldStageFile, RefusesTextWithoutAPlayableMap)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "is empty"},
        {"1,1\n,,,", "line 2 holds no value"},
        {",", "line 1 holds no value"},
    };
    for (const auto& [text, cause] : cases) {
        stage_grid grid{{42}};
        std::string reason;
        EXPECT_FALSE(parse_stage_text(text, grid, reason)) << text;
        EXPECT_EQ(reason, cause);
        EXPECT_EQ(grid, stage_grid{{42}}) << "the grid is left alone";
    }
}

TEST(WorldStageFile, ReadsAFileAndNamesItWhenRefusing)
{
    stage_grid grid;
    std::string reason;
    ASSERT_TRUE(read_stage_file(write_fixture("ok.csv", "1,1,1\r\n1,0,1\r\n"), grid, reason));
    EXPECT_EQ(grid, (stage_grid{{1, 1, 1}, {1, 0, 1}}));

    std::string empty = write_fixture("empty.csv", "");
    EXPECT_FALSE(read_stage_file(empty, grid, reason));
    EXPECT_EQ(reason, "Stage file " + empty + ": is empty");

    std::string missing = test_temp_dir() + "/no-such-stage.csv";
    EXPECT_FALSE(read_stage_file(missing, grid, reason));
    EXPECT_EQ(reason, "Stage file " + missing + ": cannot be opened");
}

TEST(WorldStageFile, AFailedLoadChangesNothingAndSaysWhy)
{
    ensure_headless_kit();
    current_world = std::make_unique<world>(stage_grid{{1, 1}, {1, 1}}, 1);
    world* before = current_world.get();
    map_columns = 7;
    map_rows = 9;
    player = player_record{};
    player.x = 123;
    player_bullets.assign(1, bullet{5, 6, 0, 0});
    kit::clear_debug_lines();

    std::string unreadable = write_fixture("tail.csv", "1,1\n1,1\n,,,");
    EXPECT_FALSE(create_world(unreadable, 0));
    EXPECT_EQ(current_world.get(), before);
    EXPECT_EQ(map_columns, 7);
    EXPECT_EQ(map_rows, 9);
    EXPECT_EQ(player.x, 123);
    EXPECT_EQ(player_bullets.size(), 1u);

    std::string said = "Stage file " + unreadable + ": line 3 holds no value";
    const auto& log = kit::log_lines();
    EXPECT_NE(std::find(log.begin(), log.end(), said), log.end());
    const auto& debug = kit::debug_lines();
    EXPECT_TRUE(std::any_of(debug.begin(), debug.end(),
                            [&](const std::string& line) { return line.find(said) != std::string::npos; }));
    current_world.reset();
    player_bullets.clear();
}

TEST(WorldStageFile, LoadingSetsTheMapSizeAndEmptiesThePlayersShots)
{
    current_world.reset();
    player_bullets.assign(2, bullet{});
    ASSERT_TRUE(create_world(write_fixture("small.csv", "1,1,1,1\n1,0,0,1\n1,1,1,1\n"), 1));
    ASSERT_TRUE(current_world);
    EXPECT_EQ(map_columns, 4);
    EXPECT_EQ(map_rows, 3);
    EXPECT_EQ(current_world->stage_index, 1);
    EXPECT_TRUE(player_bullets.empty());
    current_world.reset();
}

TEST(WorldStageFile, AStageWithoutPartsIsNamedButNotTheSpidersLair)
{
    ensure_headless_kit();
    const std::string empty_cave = write_fixture("no-parts.csv", "1,1,1\n1,0,1\n1,1,1\n");
    const std::string said = "Stage file " + empty_cave + ": holds no parts, so the stage is cleared at once";
    auto said_count = [&] {
        const auto& log = kit::log_lines();
        return std::count(log.begin(), log.end(), said);
    };
    const auto before = said_count();
    EXPECT_TRUE(load_stage_file(empty_cave, 0));
    EXPECT_EQ(said_count(), before + 1);
    // The lair's parts come from the spider, so its map holds none.
    EXPECT_TRUE(load_stage_file(empty_cave, boss_stage_index));
    EXPECT_EQ(said_count(), before + 1);
}

std::vector<int> picture_indexes(const world& w)
{
    std::vector<int> found;
    for (const auto& thing : w.items) {
        // The item list mixes parts with tanks; the cast yields null for anything that is not a
        // part, which leaves the parts in list order.
        if (auto* part = dynamic_cast<const parts*>(thing.get())) found.push_back(part->picture_index);
    }
    return found;
}

TEST(WorldStageFile, PartsAreCountedAndPicturedInReadingOrder)
{
    // Twelve parts over three rows, with tanks between them.
    stage_grid grid{{12, 12, 10, 12, 12}, {12, 11, 12, 12, 12}, {12, 12, 12, 0, 12}};
    world w(grid, 0);
    EXPECT_EQ(w.parts_left, 12);
    std::vector<int> expected(12);
    for (int i = 0; i < 12; ++i) expected[i] = i;
    EXPECT_EQ(picture_indexes(w), expected);
    ASSERT_EQ(w.items.size(), 14u);
    EXPECT_EQ(w.items.front()->x, 32);
    EXPECT_EQ(w.items.front()->y, 32);
    auto tank = std::next(w.items.begin(), 2);
    EXPECT_EQ((*tank)->kind, small_tank_kind);
    EXPECT_EQ((*tank)->x, 2 * 64 + 32);

    stage_grid many{std::vector<int>(32, 12)};
    world full(many, 0);
    EXPECT_EQ(full.parts_left, 32);
    EXPECT_EQ(picture_indexes(full).back(), 0);
    EXPECT_EQ(picture_indexes(full)[30], 30);
}

}  // namespace
