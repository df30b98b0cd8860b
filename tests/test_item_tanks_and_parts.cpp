// Air tanks and parts in the world: pick-ups, the tanks' cap, the big tank's
// reach, the nudge out of walls and the arrow's nearest part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "item/item.h"
#include "kit/kit.h"
#include "player/bullet.h"
#include "player/player.h"
#include "services/sound_effects.h"
#include "test_enemy_arena.h"
#include "test_maps.h"
#include "test_program_frames.h"
#include "test_support.h"
#include "world/world.h"
#include "world/world_drawing.h"

namespace {

float centre_of(int cell) { return static_cast<float>(cell * 64 + 32); }

class ItemTanksAndParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_headless_kit();
        program_test::forget_input();
        saved_target = parts_target;
        saved_collected = parts_collected;
        saved_air_sound = sound_effect_handles[sound_air];
        sound_effect_handles[sound_air] = LoadSoundMem(program_test::write_silent_wav("items/air.wav").c_str(), 3, -1);
        open_room(open_floor(12, 12));
        ScreenFlip();
    }
    void TearDown() override
    {
        parts_target = saved_target;
        parts_collected = saved_collected;
        sound_effect_handles[sound_air] = saved_air_sound;
        player_bullets.clear();
        current_world.reset();
    }

    void open_room(stage_grid grid)
    {
        current_world = std::make_unique<world>(std::move(grid), 0);
        player = player_record{};
        player.x = centre_of(5);
        player.y = centre_of(5);
    }

    template <class kind, class... args>
    kind& add(args... a)
    {
        current_world->items.push_back(std::make_unique<kind>(a...));
        return static_cast<kind&>(*current_world->items.back());
    }

    point2 saved_target;
    int saved_collected = 0;
    int saved_air_sound = 0;
};

TEST_F(ItemTanksAndParts, TanksRefillUpToAThousandWhateverTheAir)
{
    struct tank_case {
        const char* what;
        bool big;
        int air;
        bool infinite;
        int air_after;
    };
    const tank_case cases[] = {
        {"small at 800", false, 800, false, 1000},
        {"small at 300", false, 300, false, 800},
        {"small when full", false, 1000, false, 1000},
        {"small with unlimited air", false, 990, true, 1000},
        {"big at 1", true, 1, false, 1000},
        {"big below zero", true, -20, false, 980},
    };
    for (const tank_case& c : cases) {
        SCOPED_TRACE(c.what);
        current_world->items.clear();
        if (c.big) {
            add<bombe_big>(player.x, player.y);
        } else {
            add<bombe_small>(player.x, player.y);
        }
        player.air = c.air;
        player.infinite_air = c.infinite;
        update_items();
        EXPECT_EQ(player.air, c.air_after);
        EXPECT_TRUE(current_world->items.empty());
        int plays = 0;
        for (const std::string& file : kit::sounds_played_this_frame()) plays += file.ends_with("items/air.wav");
        EXPECT_EQ(plays, 1);
        ScreenFlip();
    }
}

TEST_F(ItemTanksAndParts, AShotToMinusThreeAndASmallTankInOneFrameLeave497)
{
    add<bombe_small>(player.x, player.y);
    current_world->enemy_bullets.push_back(bullet{player.x, player.y, 0.0f, 1});  // 50 air
    player.air = 47;
    current_world->update_world();
    EXPECT_EQ(player.air, 497);
    EXPECT_TRUE(current_world->items.empty());
    EXPECT_TRUE(current_world->enemy_bullets.empty());
}

TEST_F(ItemTanksAndParts, FromHighAirTheShotComesOffBeforeTheTankFillsUp)
{
    // Shots before items: 900 - 50 = 850, then the tank fills to the cap. The
    // other order would cap first and leave 950.
    add<bombe_small>(player.x, player.y);
    current_world->enemy_bullets.push_back(bullet{player.x, player.y, 0.0f, plant_bullet});  // 50 air
    player.air = 900;
    current_world->update_world();
    EXPECT_EQ(player.air, full_air);
    EXPECT_TRUE(current_world->items.empty());
    EXPECT_TRUE(current_world->enemy_bullets.empty());
}

TEST_F(ItemTanksAndParts, TheBigTankReachesTheRowAboveItsCentre)
{
    struct touch_case {
        int column_offset, row_offset;
        bool big_touches, small_touches;
    };
    const touch_case cases[] = {
        {0, 0, true, true},    {0, -1, true, false}, {0, 1, false, false},
        {0, -2, false, false}, {1, 0, false, false}, {-1, -1, false, false},
    };
    const bombe_big big(centre_of(4), centre_of(6));
    const bombe_small small(centre_of(4), centre_of(6));
    for (const touch_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column_offset << "," << c.row_offset);
        // Anywhere inside the cell counts, so test near its corners.
        float px = (4 + c.column_offset) * 64 + 1.0f;
        float py = (6 + c.row_offset) * 64 + 63.5f;
        EXPECT_EQ(big.touches(px, py), c.big_touches);
        EXPECT_EQ(small.touches(px, py), c.small_touches);
    }
}

TEST_F(ItemTanksAndParts, ItemsStuckInAWallEdgeOutHalfAPixelAFrame)
{
    struct nudge_case {
        const char* what;
        std::vector<std::pair<int, int>> walls;  // (row, column)
        int short_row;                           // a row cut to 3 cells, or -1
        float x, y;
        float dx, dy;
    };
    // Every item sits at a cell's centre, where the push-out has nothing to correct.
    const nudge_case cases[] = {
        {"open above: up", {{5, 5}}, -1, centre_of(5), centre_of(5), 0, -0.5f},
        {"wall above, open below: down", {{5, 5}, {4, 5}}, -1, centre_of(5), centre_of(5), 0, 0.5f},
        {"walls above and below: left", {{5, 5}, {4, 5}, {6, 5}}, -1, centre_of(5), centre_of(5), -0.5f, 0},
        {"walled in but for the right: right",
         {{5, 5}, {4, 5}, {6, 5}, {5, 4}},
         -1,
         centre_of(5),
         centre_of(5),
         0.5f,
         0},
        {"an open cell stays put", {{4, 5}}, -1, centre_of(5), centre_of(5), 0, 0},
        {"past the end of a short row counts as wall", {}, 5, centre_of(5), centre_of(5), 0, -0.5f},
        {"below the map: its last row above is open", {}, -1, centre_of(5), centre_of(12), 0, -0.5f},
        {"right of the map: walls round about, open to the left", {}, -1, centre_of(12), centre_of(5), -0.5f, 0},
    };
    for (const nudge_case& c : cases) {
        SCOPED_TRACE(c.what);
        stage_grid grid = open_floor(12, 12);
        for (auto [row, column] : c.walls) grid[row][column] = cell_wall;
        if (c.short_row >= 0) grid[c.short_row].resize(3);
        open_room(std::move(grid));
        player.x = centre_of(1);  // far from the item
        player.y = centre_of(10);
        bombe_small& tank = add<bombe_small>(c.x, c.y);
        update_items();
        EXPECT_FLOAT_EQ(tank.x, c.x + c.dx);
        EXPECT_FLOAT_EQ(tank.y, c.y + c.dy);
    }
}

TEST_F(ItemTanksAndParts, ABigTankUnderAWallIsPushedDownHalfItsHeight)
{
    stage_grid grid = open_floor(12, 12);
    grid[4][5] = cell_wall;
    open_room(std::move(grid));
    player.x = centre_of(1);
    player.y = centre_of(10);
    bombe_big& tank = add<bombe_big>(centre_of(5), centre_of(5));
    update_items();
    EXPECT_FLOAT_EQ(tank.x, centre_of(5));
    EXPECT_FLOAT_EQ(tank.y, centre_of(5) + 32);
}

TEST_F(ItemTanksAndParts, TheArrowTargetsTheNearestPartAndATieKeepsTheEarlierOne)
{
    parts_target = {-1, -1};
    parts& left = add<parts>(player.x - 100, player.y, 0);
    parts& right = add<parts>(player.x + 100, player.y, 1);
    for (auto& thing : current_world->items) thing->draw();
    EXPECT_EQ(parts_target.x, left.x) << "the first part takes the empty target, the tie keeps it";

    add<parts>(player.x, player.y + 99, 2);
    for (auto& thing : current_world->items) thing->draw();
    EXPECT_EQ(parts_target.x, player.x);
    EXPECT_EQ(parts_target.y, player.y + 99) << "a strictly nearer part takes over";

    // A target nearer than every part is kept, as the parts only compare with it.
    current_world->items.pop_back();
    parts_target = {player.x + 10, player.y};
    for (auto& thing : current_world->items) thing->draw();
    EXPECT_EQ(parts_target.x, player.x + 10);

    // A pick-up clears the target and lowers the count; the next drawing chooses again.
    current_world->parts_left = 2;
    const int collected = parts_collected;
    player.x = right.x;
    update_items();
    EXPECT_EQ(current_world->parts_left, 1);
    EXPECT_EQ(parts_collected, collected + 1);
    EXPECT_EQ(parts_target.x, -1);
    EXPECT_EQ(parts_target.y, -1);
    EXPECT_EQ(current_world->items.size(), 1u);
    for (auto& thing : current_world->items) thing->draw();
    EXPECT_EQ(parts_target.x, left.x);
}

TEST_F(ItemTanksAndParts, TheArrowPointsTheWayOfTheLongerDistanceAndATieGoesSideways)
{
    struct arrow_case {
        const char* what;
        float dx, dy;  // target minus player
        int x, y;      // where the arrow is drawn on the screen
    };
    const arrow_case cases[] = {
        {"above", 10, -200, 320, 140},
        {"below", -10, 200, 320, 340},
        {"right", 200, 10, 420, 240},
        {"left", -200, -10, 220, 240},
        {"a tie goes sideways", 50, -50, 420, 240},
        {"the same point: left", 0, 0, 220, 240},
    };
    const int saved_arrow = arrow_image;
    arrow_image = red_picture(16);
    const int spots[4][2] = {{320, 140}, {320, 340}, {420, 240}, {220, 240}};
    for (const arrow_case& c : cases) {
        SCOPED_TRACE(c.what);
        parts_target = {player.x + c.dx, player.y + c.dy};
        ClearDrawScreen();
        draw_parts_arrow();
        for (const auto& spot : spots) {
            const bool here = spot[0] == c.x && spot[1] == c.y;
            EXPECT_EQ(kit::screen_pixel(spot[0], spot[1]) == red, here) << spot[0] << "," << spot[1];
        }
    }
    arrow_image = saved_arrow;
}

}  // namespace

// The label is black, so it needs ground that is light whatever cave lies
// behind: the arrow's picture brings its own pale tag for each of its turns.
TEST_F(ItemTanksAndParts, TheLabelStandsOnAPaleTagWhicheverWayTheArrowTurns)
{
    program_test::test_game();  // the fonts
    load_item_media();
    ASSERT_GE(arrow_image, 0) << "media/item/arrow.png";
    constexpr std::uint32_t white = 0xffffff;
    auto draw_over = [](std::uint32_t ground) {
        DrawBox(0, 0, 640, 480, ground, TRUE);
        draw_parts_arrow();
    };
    auto lightness = [](std::uint32_t c) { return relative_luminance(c >> 16 & 0xff, c >> 8 & 0xff, c & 0xff); };
    const struct {
        const char* way;
        float dx, dy;
    } turns[] = {{"up", 0, -200}, {"down", 0, 200}, {"right", 200, 0}, {"left", -200, 0}};
    double lowest = 100;
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.way);
        parts_target = {player.x + turn.dx, player.y + turn.dy};
        // Where the letters fall: the label alone on white.
        const int real_arrow = arrow_image;
        arrow_image = -1;
        draw_over(white);
        arrow_image = real_arrow;
        int left = 640, top = 480, right = -1, bottom = -1, ink = 0;
        std::vector<bool> letter(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (kit::screen_pixel(x, y) == white) continue;
                letter[y * 640 + x] = true, ++ink;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        ASSERT_GT(ink, 20);
        // The whole label and 2 pixels around it, over the lightest and the darkest cave.
        left -= 2, top -= 2, right += 2, bottom += 2;
        std::vector<std::uint32_t> over_white;
        draw_over(white);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) over_white.push_back(kit::screen_pixel(x, y));
        draw_over(0);
        size_t i = 0;
        int seen_through = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x, ++i) {
                std::uint32_t pixel = kit::screen_pixel(x, y);
                seen_through += pixel != over_white[i];
                if (letter[y * 640 + x]) continue;
                double ratio = contrast_ratio(lightness(pixel), lightness(0));
                lowest = std::min(lowest, ratio);
                EXPECT_GE(ratio, 4.5) << x << "," << y;
            }
        EXPECT_EQ(seen_through, 0) << "the cave shows through behind the label";
    }
    RecordProperty("lowest_contrast", std::to_string(lowest));
    std::printf("lowest contrast behind the arrow's label %.2f:1\n", lowest);
}
