/*
 * Checks the line of JSON that describes one frame of the game: how strings and floats are
 * written, which fields appear, and that a seeded fight repeats exactly. state_dump_line is given
 * the frame number and the sounds, and reads the rest from globals such as player, current_world,
 * current_stage and effects. The field tests therefore set globals, take the line, put the globals
 * back and only then check it. Pieces are compared as exact text, so a change in field order or
 * number format also fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "enemy/enemy.h"
#include "enemy/enemy_classes.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "program/effects.h"
#include "program/scenes.h"
#include "replay/json_text.h"
#include "replay/state_dump.h"
#include "services/input.h"
#include "services/media.h"
#include "services/random.h"
#include "test_maps.h"
#include "test_program_frames.h"
#include "world/stage.h"
#include "world/world.h"

namespace {

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(RunnerDump, StringsAreEscapedAndAlwaysValidUtf8)
{
    struct string_case {
        std::string text;
        const char* json;
    };
    const string_case cases[] = {
        {"media/se/shot.mp3", "\"media/se/shot.mp3\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nnext\ttab", "\"line\\nnext\\ttab\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {"パーツ", "\"パーツ\""},
        {"\xff"
         "ok",
         "\"\\ufffdok\""},
        {"\xe3\x83", "\"\\ufffd\\ufffd\""},             // cut short
        {"\xc0\x80", "\"\\ufffd\\ufffd\""},             // overlong zero
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a lone surrogate
    };
    for (const string_case& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.json;
}

TEST(RunnerDump, FloatsReadBackExactly)
{
    // The list takes in the edges of the type: the largest finite float, the smallest subnormal,
    // and 16777217, which a float can only hold as 16777216.
    const float values[] = {0.0f, 1.0f, -2.5f, 0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1.4e-45f, -123456.789f};
    for (float value : values) {
        std::string text = json_float(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
    // Nine significant digits are enough to restore any float, which is why 0.1f shows its
    // rounding. Whole numbers get no decimal point.
    EXPECT_EQ(json_float(0.1f), "0.100000001");
    EXPECT_EQ(json_float(64.0f), "64");
    // JSON has no way to write infinity or NaN, so both become null.
    EXPECT_EQ(json_float(std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(json_float(std::nanf("")), "null");
}

TEST(RunnerDump, OutsideAStageTheWorldAndStageAreNull)
{
    player_record saved = player;
    // A fresh record gives the fields not set below, such as anim_tick and frame_count, known
    // values.
    player = player_record{};
    player.x = 96.5f;
    player.y = -2.0f;
    player.vy = 0.1f;
    player.air = 900;
    // The state is dumped as the enum's number, 2 for jump, so reordering player_state would
    // change the dumps.
    player.state = player_state::jump;
    player.facing = -1;
    player.infinite_air = true;
    page = 3;
    std::string line = state_dump_line(12, {"media/se/a.mp3", "b\"c"});
    player = saved;
    page = 0;

    EXPECT_TRUE(line.starts_with("{\"frame\":12,")) << line;
    EXPECT_TRUE(contains(line, "\"page\":3,")) << line;
    EXPECT_TRUE(contains(line, "\"sounds\":[\"media/se/a.mp3\",\"b\\\"c\"]")) << line;
    EXPECT_TRUE(contains(line,
                         "\"player\":{\"x\":96.5,\"y\":-2,\"vy\":0.100000001,\"air\":900,"
                         "\"state\":2,\"anim_tick\":0,\"frame_count\":0,\"facing\":-1,"
                         "\"infinite_air\":true}"))
        << line;
    EXPECT_TRUE(contains(line, "\"world\":null,\"stage\":null,")) << line;
    EXPECT_TRUE(line.ends_with("}")) << line;
    // One frame must stay on one line, so that a reader can split the dumps at newlines.
    EXPECT_FALSE(contains(line, "\n"));
}

class plain_enemy : public enemy {
public:
    // Both coordinates are exact in binary, so they print as 100.25 and 200.5 with no rounding
    // digits.
    plain_enemy() : enemy(potato_kind, 100.25f, 200.5f) {}
};

TEST(RunnerDump, TheWorldListsItsItemsEnemiesAndShots)
{
    current_world = std::make_unique<world>(open_floor(4, 3), 1);
    current_world->items.push_back(std::make_unique<parts>(70.0f, 80.0f, 30));
    // This item has no picture index, so the field is written as null instead of being left out.
    current_world->items.push_back(std::make_unique<bombe_small>(1.5f, 2.5f));
    current_world->enemies.push_back(std::make_unique<plain_enemy>());
    // Set by hand so that the expected text does not depend on the kind's starting life.
    current_world->enemies.back()->life = 77;
    auto blossom = std::make_unique<flower>(32.0f, 32.0f);
    // Only the flower's entry carries shot_timer. The plain enemy's entry closes right after vy,
    // which the checks below rely on.
    blossom->shot_timer = 12;
    current_world->enemies.push_back(std::move(blossom));
    current_world->enemy_bullets.push_back(bullet{5.0f, 6.0f, 0.5f, 1});
    current_world->parts_left = 4;
    std::string line = state_dump_line(0, {});
    current_world.reset();

    EXPECT_TRUE(contains(line, "\"world\":{\"stage_index\":1,")) << line;
    EXPECT_TRUE(contains(line, "\"parts_left\":4,")) << line;
    EXPECT_TRUE(contains(line,
                         "\"items\":[{\"kind\":2,\"x\":70,\"y\":80,\"picture_index\":30},"
                         "{\"kind\":0,\"x\":1.5,\"y\":2.5,\"picture_index\":null}]"))
        << line;
    EXPECT_TRUE(contains(line, "\"enemies\":[{\"kind\":0,\"x\":100.25,\"y\":200.5,\"life\":77,")) << line;
    EXPECT_TRUE(contains(line, "\"on_screen\":false,\"vx\":0,\"vy\":0},{\"kind\":4,")) << line;
    EXPECT_TRUE(contains(line, "\"vx\":0,\"vy\":0,\"shot_timer\":12}]")) << line;
    EXPECT_TRUE(contains(line, "\"enemy_bullets\":[{\"kind\":1,\"x\":5,\"y\":6,\"angle\":0.5}]")) << line;
}

TEST(RunnerDump, TheProgramAndStageFieldsAreDumped)
{
    program_test::working_folder folder("dump-fields");  // no stage files here
    // These globals are saved because other tests may depend on them; the rest are simply emptied
    // or reset further down.
    const int saved_track = current_track;
    const point2 saved_target = parts_target;
    current_track = 3;
    effects.clear();
    push_effect(0, 0, 640, 480);
    effects.front().frame = 5;
    effects.front().active = 0;
    current_world = std::make_unique<world>(open_floor(4, 3), 2);
    player_bullets.assign(1, bullet{7.5f, 8.0f, 3.1415927f, 0});  // after the world, which empties them
    parts_target = {12.5f, -1.0f};
    boss_defeated = true;
    current_stage = std::make_unique<stage>(7);  // no such stage: a stage without a world
    current_stage->frame_count = 17;
    // Taken while the plain stage is current, since the next assignment replaces it with the boss
    // stage.
    std::string line = state_dump_line(5, {});
    current_stage = std::make_unique<bossStage>();
    std::string boss_line = state_dump_line(6, {});

    current_stage.reset();
    current_world.reset();
    effects.clear();
    player_bullets.clear();
    current_track = saved_track;
    parts_target = saved_target;
    boss_defeated = false;

    EXPECT_TRUE(contains(line, "\"current_track\":3,\"sounds\":[],")) << line;
    EXPECT_TRUE(contains(line, "\"effects\":[{\"frame\":5,\"active\":0}],")) << line;
    EXPECT_TRUE(contains(line,
                         "\"player_bullets\":[{\"kind\":0,\"x\":7.5,\"y\":8,"
                         "\"angle\":3.14159274}],"))
        << line;
    EXPECT_TRUE(contains(line,
                         "\"world\":{\"stage_index\":2,\"map_columns\":4,\"map_rows\":3,"
                         "\"parts_left\":0,\"items\":[],\"enemies\":[],\"enemy_bullets\":[]},"))
        << line;
    EXPECT_TRUE(contains(line, "\"stage\":{\"boss\":false,\"frame_count\":17},")) << line;
    // The target is written as a pair in an array, and these two fields close the line.
    EXPECT_TRUE(line.ends_with("\"parts_target\":[12.5,-1],\"boss_defeated\":true}")) << line;
    EXPECT_TRUE(contains(boss_line, "\"stage\":{\"boss\":true,\"frame_count\":0},")) << boss_line;
}

// The spider's lair, walled, 34 x 20 cells.
std::string lair_map() { return stage_file_text(walled_room(34, 20)); }

// A seed whose first draw makes the spider breed at once, skipping `skip` such seeds.
unsigned int breeding_seed(int skip)
{
    for (unsigned int seed = 1;; ++seed) {
        game_srand(seed);
        // skip goes down only on a seed that matches, because the draw is tested first. With skip
        // 1 the first match is passed over and the second returned.
        if (game_rand() % 3 == 2 && skip-- == 0) return seed;
    }
}

// The dumps of a fight in the lair: the player stands near the spider, which
// breeds, and is beaten on frame 200, when the player steps away.
std::vector<std::string> lair_fight(unsigned int seed)
{
    program_test::working_folder folder("dump-lair");
    write_fixture("dump-lair/media/stage/stage3.csv", lair_map());
    program_test::forget_input();
    parts_target = {-1, -1};  // as at program start: a stage start keeps the last target
    // Seeded before the stage is built, so that draws made during its construction also come from
    // this seed. breeding_seed leaves the generator part-way through a sequence, so its state
    // cannot be relied on here.
    game_srand(seed);
    std::vector<std::string> dumps;
    {
        bossStage lair;
        EXPECT_TRUE(lair.loaded());
        // Set after the stage is built, so that its start cannot place the player somewhere else.
        player.x = 1700;
        player.y = 1000;
        // Keeps the fight from ending for lack of air during its 300 frames.
        player.infinite_air = true;
        for (int frame = 0; frame < 300; ++frame) {
            if (frame == 200) {
                for (auto& foe : current_world->enemies) {
                    // A blow worth the spider's full life beats it whatever it has lost so far.
                    // The kind is checked because the brood is in the same list.
                    if (foe->kind == boss_kind) foe->damage(enemy_kinds[boss_kind].life);
                }
                player.x = 300;  // well away from where the parts will lie
            }
            lair.update();
            // Frames 0, 20 and so on up to 280 are dumped, 15 in all, so dump n shows frame 20 *
            // n.
            if (frame % 20 == 0) dumps.push_back(state_dump_line(frame, {}));
        }
    }
    boss_defeated = false;
    return dumps;
}

TEST(RunnerDump, AFixedSeedGivesIdenticalDumpsOfTheSpidersFight)
{
    const unsigned int seed = breeding_seed(0);
    const std::vector<std::string> first = lair_fight(seed);
    const std::vector<std::string> second = lair_fight(seed);
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first, second);

    // The dumps carry what chance decided: the brood, then the scattered parts.
    EXPECT_TRUE(contains(first[3], "\"kind\":6,")) << first[3];
    EXPECT_TRUE(contains(first.back(), "\"boss_defeated\":true")) << first.back();
    // Dump 11 is frame 220, twenty frames after the spider was beaten; dump 3 above is frame 60,
    // while it still lives.
    EXPECT_TRUE(contains(first[11], "\"picture_index\":")) << first[11];
    // The second breeding seed also starts with a brood, so the difference must come from later
    // draws.
    EXPECT_NE(lair_fight(breeding_seed(1)), first) << "another seed, another fight";
}

}  // namespace
