#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player.h"
#include "test_maps.h"
#include "world/view.h"
#include "world/wall_pushout.h"
#include "world/world.h"
#include "world/world_drawing.h"

namespace {

// '#' is a wall, anything else open floor.
TEST(WorldCell, AnswersWallOutsideTheMapAndPastAShortRow)
{
    // The rows differ in length on purpose. The map counts as 3 columns wide, like its first row,
    // so the 7 in the last row lies outside it and column 2 of the short row answers wall.
    world w(stage_grid{{1, 0, 5}, {0, 2}, {0, 0, 0, 7}}, 0);
    struct {
        int row, column, value;
    } const cases[] = {
        {0, 0, 1},  {0, 1, 0},  {0, 2, 5}, {1, 1, 2}, {1, 2, 1},  // past the end of a short row
        {2, 3, 1},                                                // beyond the map's width, though the row is long
        {-1, 0, 1}, {0, -1, 1}, {3, 0, 1}, {0, 3, 1}, {100000, 100000, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(w.cell(c.row, c.column), c.value) << c.row << "," << c.column;
    EXPECT_TRUE(w.is_wall(1, 2));
    EXPECT_FALSE(w.is_wall(1, 1));
}

// A box given by its centre and size, with the correction expected on each axis; a negative dx
// points left and a negative dy up.
struct push_case {
    const char* what;
    float x, y, width, height;
    float dx, dy;
};

TEST(WorldWallPushout, CorrectsOneNeighbourPerAxis)
{
    current_world = std::make_unique<world>(map_of({
                                                "#####",
                                                "#...#",
                                                "#.#.#",
                                                "#...#",
                                                "#####",
                                            }),
                                            0);
    const push_case cases[] = {
        {"centred on the cell line: offset 0 even beside a wall", 224, 224, 64, 64, 0, 0},
        {"wall beside and below both correct", 234, 229, 64, 64, -10, -5},
        {"wall to the left and above push right and down", 91, 91, 64, 64, 5, 5},
        {"diagonal wall, deeper vertically: horizontal fix", 101, 106, 64, 64, -5, 0},
        {"diagonal wall, deeper horizontally: vertical fix", 106, 101, 64, 64, 0, -5},
        {"diagonal tie goes vertical", 106, 106, 64, 64, 0, -10},
        {"narrow box leaning right moves left to its cell's edge", 96 + 10, 160, 32, 64, -26, 0},
        {"open floor: nothing", 160, 96, 64, 64, 0, 0},
    };
    for (const auto& c : cases) {
        pushout p = push_out_of_walls(c.x, c.y, c.width, c.height);
        EXPECT_FLOAT_EQ(p.dx, c.dx) << c.what;
        EXPECT_FLOAT_EQ(p.dy, c.dy) << c.what;
    }
    current_world.reset();
}

// A box of 128 pixels (the spider) leans into the left and upper half of its
// cell wherever it stands, so it only ever looks at the column to its left and
// the row above; walls to its right or below are left to its own clamps.
TEST(WorldWallPushout, ABoxOf128LooksOnlyLeftAndUp)
{
    current_world = std::make_unique<world>(map_of({
                                                "######",
                                                "#....#",
                                                "#....#",
                                                "#..#.#",
                                                "#....#",
                                                "######",
                                            }),
                                            0);
    const push_case cases[] = {
        {"a wall to its left pushes it right", 4 * 64 + 8, 3 * 64 + 32, 128, 128, 56, 0},
        {"a wall above pushes it down", 3 * 64 + 32, 4 * 64 + 8, 128, 128, 0, 56},
        {"a wall to its right is not looked at", 2 * 64 + 40, 3 * 64 + 40, 128, 128, 0, 0},
        {"a wall below is not looked at", 3 * 64 + 40, 2 * 64 + 40, 128, 128, 0, 0},
        {"a wall up and left, deeper across: pushed down", 4 * 64 + 20, 4 * 64 + 30, 128, 128, 0, 34},
        {"a wall up and left, deeper down: pushed right", 4 * 64 + 30, 4 * 64 + 20, 128, 128, 34, 0},
        {"centred on a cell line it still looks left and up", 4 * 64, 4 * 64, 128, 128, 0, 64},
    };
    for (const auto& c : cases) {
        pushout p = push_out_of_walls(c.x, c.y, c.width, c.height);
        EXPECT_FLOAT_EQ(p.dx, c.dx) << c.what;
        EXPECT_FLOAT_EQ(p.dy, c.dy) << c.what;
    }
    current_world.reset();
}

TEST(WorldWallPushout, NearTheMapsEdgeTheOutsideIsWall)
{
    current_world = std::make_unique<world>(map_of({"...", "...", "..."}), 0);
    pushout right = push_out_of_walls(2 * 64 + 40, 96, 64, 64);
    EXPECT_FLOAT_EQ(right.dx, -8);
    pushout top = push_out_of_walls(96, 20, 64, 64);
    EXPECT_FLOAT_EQ(top.dy, 12);
    current_world.reset();
    pushout none = push_out_of_walls(96, 20, 64, 64);
    EXPECT_EQ(none.dx, 0);
    EXPECT_EQ(none.dy, 0);
}

TEST(WorldMapWindow, CoversTheCellsAroundThePlayerClippedToTheMap)
{
    struct window_case {
        const char* what;
        float x, y;
        cell_window window;
    };
    // A 30 x 20 map: columns c - 10 to c + 9 and rows r - 8 to r + 6 around the player's cell.
    const window_case cases[] = {
        {"top-left corner starts at row 0 and column 0", 96, 96, {0, 11, 0, 8}},
        {"the middle", 1000, 800, {5, 25, 4, 19}},
        {"bottom-right corner ends at the map's size", 1824, 1184, {18, 30, 10, 20}},
        {"a player outside the map gives an empty window", 5000, 5000, {68, 30, 70, 20}},
    };
    const player_record saved = player;
    map_columns = 30;
    map_rows = 20;
    for (const window_case& c : cases) {
        SCOPED_TRACE(c.what);
        player.x = c.x;
        player.y = c.y;
        cell_window w = map_cell_window();
        EXPECT_EQ(w.first_column, c.window.first_column);
        EXPECT_EQ(w.end_column, c.window.end_column);
        EXPECT_EQ(w.first_row, c.window.first_row);
        EXPECT_EQ(w.end_row, c.window.end_row);
        EXPECT_GE(w.first_column, 0);
        EXPECT_LE(w.end_column, map_columns);
        EXPECT_GE(w.first_row, 0);
        EXPECT_LE(w.end_row, map_rows);
    }
    player = saved;
}

TEST(WorldBackgroundScroll, CrossesTheMapByThePicturesOwnExtraSize)
{
    struct scroll_case {
        const char* what;
        float x, y;          // the player's centre
        point2 camera;       // the camera it gives
        screen_offset back;  // where the background lies
    };
    // A 30 x 20 map is 1920 x 1280 pixels: the background moves 640 of them
    // across and 480 down over the whole map, truncated toward zero.
    const scroll_case cases[] = {
        {"the top-left corner", 96, 96, {0, 0}, {0, 0}},
        {"a third of a pixel and three quarters are dropped", 333, 250, {13, 10}, {-4, -3}},
        {"the middle", 1000, 700, {680, 460}, {-226, -172}},
        {"the far corner", 1888, 1248, {1280, 800}, {-426, -300}},
    };
    const player_record saved = player;
    map_columns = 30;
    map_rows = 20;
    for (const scroll_case& c : cases) {
        SCOPED_TRACE(c.what);
        player.x = c.x;
        player.y = c.y;
        const point2 camera = view_origin();
        EXPECT_FLOAT_EQ(camera.x, c.camera.x);
        EXPECT_FLOAT_EQ(camera.y, c.camera.y);
        const screen_offset back = background_offset(camera);
        EXPECT_EQ(back.x, c.back.x);
        EXPECT_EQ(back.y, c.back.y);
    }
    player = saved;
}

}  // namespace
