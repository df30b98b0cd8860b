// The shipped stage maps: shape, outer walls, start and spider cells, and that
// the 64 x 64 figure can fly from the start to everything placed in them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "enemy/enemy.h"
#include "test_support.h"
#include "world/world.h"

namespace {

using Grid = std::vector<std::vector<int>>;

// Splits like the game's loader: commas only, empty fields give no value.
Grid read_grid(const std::string& path)
{
    // An unreadable file gives an empty grid, and a blank line still adds an empty row, so callers
    // must check the shape before they index.
    Grid grid;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<int> row;
        std::stringstream fields(line);
        std::string field;
        // Skipping an empty field shifts the rest of the row left: "3,,5" gives two values, with
        // the 5 in column 1 instead of column 2. Text without leading digits becomes 0 through
        // atoi.
        while (std::getline(fields, field, ','))
            if (!field.empty()) row.push_back(std::atoi(field.c_str()));
        grid.push_back(row);
    }
    return grid;
}

// The copy in the built game folder wins, so the tests read what the game would load; the source
// tree is used only when that copy does not exist.
std::string stage_path(const std::string& name)
{
    std::string built = std::string(TORLUNE_GAME_DIR) + "/media/stage/" + name;
    if (std::filesystem::exists(built)) return built;
    return std::string(TORLUNE_SOURCE_DIR) + "/assets/stage/" + name;
}

bool open_cell(const Grid& g, int column, int row)
{
    // The bounds are tested before the cell is read, and against that row's own length, so a cell
    // off the map or past a short row counts as closed. Only walls block: a cell holding an enemy
    // or item is open too.
    return row >= 0 && row < static_cast<int>(g.size()) && column >= 0 && column < static_cast<int>(g[row].size()) &&
           g[row][column] != cell_wall;
}

// Cells the figure can reach flying through open cells from the start cell.
std::set<std::pair<int, int>> reachable(const Grid& g, int column, int row)
{
    // Breadth-first flood fill. The start cell is taken as reached without testing that it is
    // open; StartAndSpiderCellsAreOpen checks that separately.
    std::set<std::pair<int, int>> seen{{column, row}};
    std::deque<std::pair<int, int>> queue{{column, row}};
    while (!queue.empty()) {
        auto [c, r] = queue.front();
        queue.pop_front();
        // Only the four sides count, so two open areas that touch at a corner are not joined.
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            std::pair<int, int> next{c + step[0], r + step[1]};
            // insert reports true only the first time a cell is added, so no cell is queued twice
            // and the search ends.
            if (open_cell(g, next.first, next.second) && seen.insert(next).second) queue.push_back(next);
        }
    }
    return seen;
}

// Entity cells (enemies and items) that cannot be reached from the start.
std::vector<std::pair<int, int>> unreachable_entities(const Grid& g, int column, int row)
{
    // Pairs hold column then row, the reverse of the g[r][c] indexing. The scan relies on every
    // enemy and item code being greater than the wall's.
    auto seen = reachable(g, column, row);
    std::vector<std::pair<int, int>> lost;
    for (int r = 0; r < static_cast<int>(g.size()); ++r)
        for (int c = 0; c < static_cast<int>(g[r].size()); ++c)
            if (g[r][c] > cell_wall && !seen.count({c, r})) lost.push_back({c, r});
    return lost;
}

int count_of(const Grid& g, int value)
{
    int n = 0;
    for (const auto& row : g)
        for (int v : row) n += v == value;
    return n;
}

// What one shipped map must satisfy. Start cells count from zero, the part limits are inclusive,
// and each code in kinds_needed must occur at least once. The spider flag swaps the floor check at
// the start for checks of more open cells, and asks for at least three large tanks.
struct StageCase {
    const char* file;
    int start_column, start_row;
    int min_rows, min_columns;
    int min_parts, max_parts;
    std::vector<int> kinds_needed;
    bool spider;
};

const StageCase stage_cases[] = {
    {"stage1.csv",
     1,
     28,
     30,
     20,
     10,
     16,
     {map_cell_of(potato_kind), map_cell_of(fugu_kind), map_cell_of(flower_kind), cell_small_tank, cell_big_tank,
      cell_part},
     false},
    {"stage2.csv",
     1,
     28,
     30,
     20,
     16,
     24,
     {map_cell_of(potato_kind), map_cell_of(kinoko_kind), map_cell_of(fugu_kind), map_cell_of(bee_kind),
      map_cell_of(flower_kind), cell_small_tank, cell_big_tank, cell_part},
     false},
    {"stage3.csv", 5, 15, 18, 32, 0, 0, {cell_small_tank, cell_big_tank}, true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StageCase's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const StageCase& s, std::ostream* os) { *os << s.file; }

class MediaStageMap : public ::testing::TestWithParam<StageCase> {};

TEST_P(MediaStageMap, IsARectangleOfKnownCodesWithWallsAllAround)
{
    const StageCase& s = GetParam();
    Grid g = read_grid(stage_path(s.file));
    ASSERT_GE(static_cast<int>(g.size()), s.min_rows) << s.file;
    const int columns = static_cast<int>(g[0].size());
    EXPECT_GE(columns, s.min_columns) << s.file;
    std::set<int> known = {cell_open, cell_wall, cell_small_tank, cell_big_tank, cell_part};
    for (const enemy_kind& row : enemy_kinds)
        if (row.map_cell != 0) known.insert(row.map_cell);
    for (int r = 0; r < static_cast<int>(g.size()); ++r) {
        ASSERT_EQ(static_cast<int>(g[r].size()), columns) << s.file << " row " << r;
        for (int c = 0; c < columns; ++c) {
            EXPECT_TRUE(known.count(g[r][c])) << s.file << " code " << g[r][c] << " at " << c << "," << r;
            bool ring = r == 0 || c == 0 || r + 1 == static_cast<int>(g.size()) || c + 1 == columns;
            if (ring) {
                EXPECT_EQ(g[r][c], cell_wall) << s.file << " outer ring at " << c << "," << r;
            }
        }
    }
}

TEST_P(MediaStageMap, StartAndSpiderCellsAreOpen)
{
    const StageCase& s = GetParam();
    Grid g = read_grid(stage_path(s.file));
    // The figure's box starts on the start cell's top-left corner and the first
    // update clamps it to x = 96, so it covers the start cell and the one above.
    EXPECT_TRUE(open_cell(g, s.start_column, s.start_row)) << s.file;
    EXPECT_TRUE(open_cell(g, s.start_column, s.start_row - 1)) << s.file;
    if (!s.spider) {
        EXPECT_EQ(g[s.start_row + 1][s.start_column], cell_wall) << s.file << ": nothing to stand on at the start";
        return;
    }
    EXPECT_TRUE(open_cell(g, s.start_column - 1, s.start_row)) << s.file;
    EXPECT_TRUE(open_cell(g, s.start_column - 1, s.start_row - 1)) << s.file;
    for (int r = 15; r <= 17; ++r)
        for (int c = 28; c <= 30; ++c) EXPECT_TRUE(open_cell(g, c, r)) << s.file << " spider cell " << c << "," << r;
}

TEST_P(MediaStageMap, EverythingPlacedIsReachableFromTheStart)
{
    const StageCase& s = GetParam();
    Grid g = read_grid(stage_path(s.file));
    auto lost = unreachable_entities(g, s.start_column, s.start_row);
    for (auto [c, r] : lost)
        ADD_FAILURE() << s.file << ": code " << g[r][c] << " at " << c << "," << r << " is sealed off";
    EXPECT_TRUE(lost.empty());
}

TEST_P(MediaStageMap, HoldsItsPartsAndKinds)
{
    const StageCase& s = GetParam();
    Grid g = read_grid(stage_path(s.file));
    int parts = count_of(g, cell_part);
    EXPECT_GE(parts, s.min_parts) << s.file;
    EXPECT_LE(parts, s.max_parts) << s.file;
    for (int kind : s.kinds_needed) EXPECT_GT(count_of(g, kind), 0) << s.file << " lacks code " << kind;
    if (s.spider) {
        EXPECT_GE(count_of(g, cell_big_tank), 3) << "the long fight needs several large tanks";
    }
}

TEST_P(MediaStageMap, LargeTanksHaveRoomAboveOrBelow)
{
    const StageCase& s = GetParam();
    Grid g = read_grid(stage_path(s.file));
    for (int r = 1; r + 1 < static_cast<int>(g.size()); ++r)
        for (int c = 0; c < static_cast<int>(g[r].size()); ++c)
            if (g[r][c] == cell_big_tank) {
                EXPECT_TRUE(open_cell(g, c, r - 1) || open_cell(g, c, r + 1)) << s.file << " tank at " << c << "," << r;
            }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MediaStageMap, ::testing::ValuesIn(stage_cases),
                         [](const auto& info) { return std::string("stage") + std::to_string(info.index + 1); });

TEST(MediaStageMapCheck, FindsAPartSealedBehindWalls)
{
    std::string path = write_fixture("sealed.csv",
                                     "1,1,1,1,1\n"
                                     "1,0,1,12,1\n"
                                     "1,0,1,1,1\n"
                                     "1,1,1,1,1\n");
    Grid g = read_grid(path);
    auto lost = unreachable_entities(g, 1, 2);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], std::make_pair(3, 1));
    g[1][2] = 0;  // open the cell_wall between them
    EXPECT_TRUE(unreachable_entities(g, 1, 2).empty());
}

TEST(MediaStageMapCheck, FilesHoldOnlyDigitsCommasAndLineEnds)
{
    // A trailing comma or a blank line would give the game an extra value or row.
    for (const auto& s : stage_cases) {
        std::ifstream in(stage_path(s.file));
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            ASSERT_FALSE(line.empty()) << s.file << " line " << number;
            EXPECT_EQ(line.find_first_not_of("0123456789,"), std::string::npos) << s.file << " line " << number;
            EXPECT_NE(line.back(), ',') << s.file << " line " << number;
        }
    }
}

}  // namespace
