#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "enemy/enemy.h"
#include "enemy/kinds.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "replay/json_text.h"
#include "replay/state_dump.h"
#include "shell/scenes.h"
#include "world/world.h"

namespace {

bool contains(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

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
        {"\xff" "ok", "\"\\ufffdok\""},
        {"\xe3\x83", "\"\\ufffd\\ufffd\""},              // cut short
        {"\xc0\x80", "\"\\ufffd\\ufffd\""},              // overlong zero
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a lone surrogate
    };
    for (const string_case& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.json;
}

TEST(RunnerDump, FloatsReadBackExactly)
{
    const float values[] = {0.0f, 1.0f, -2.5f, 0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f,
                            1.4e-45f, -123456.789f};
    for (float value : values) {
        std::string text = json_float(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
    EXPECT_EQ(json_float(0.1f), "0.100000001");
    EXPECT_EQ(json_float(64.0f), "64");
    EXPECT_EQ(json_float(std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(json_float(std::nanf("")), "null");
}

TEST(RunnerDump, OutsideAStageTheWorldAndStageAreNull)
{
    player_record saved = player;
    player = player_record{};
    player.x = 96.5f;
    player.y = -2.0f;
    player.vy = 0.1f;
    player.air = 900;
    player.state = jump;
    player.facing = -1;
    player.infinite_air = true;
    page = 3;
    std::string line = state_dump_line(12, {"media/se/a.mp3", "b\"c"});
    player = saved;
    page = 0;

    EXPECT_TRUE(line.starts_with("{\"frame\":12,")) << line;
    EXPECT_TRUE(contains(line, "\"page\":3,")) << line;
    EXPECT_TRUE(contains(line, "\"sounds\":[\"media/se/a.mp3\",\"b\\\"c\"]")) << line;
    EXPECT_TRUE(contains(line, "\"player\":{\"x\":96.5,\"y\":-2,\"vy\":0.100000001,\"air\":900,"
                               "\"state\":2,\"anim_tick\":0,\"frame_count\":0,\"facing\":-1,"
                               "\"infinite_air\":true}"))
        << line;
    EXPECT_TRUE(contains(line, "\"world\":null,\"stage\":null,")) << line;
    EXPECT_TRUE(line.ends_with("}")) << line;
    EXPECT_FALSE(contains(line, "\n"));
}

class plain_enemy : public enemy {
public:
    plain_enemy() : enemy(0, 100.25f, 200.5f) {}
};

TEST(RunnerDump, TheWorldListsItsItemsEnemiesAndShots)
{
    current_world = std::make_unique<world>(stage_grid(3, std::vector<int>(4, 0)), 1);
    current_world->items.push_back(std::make_unique<parts>(70.0f, 80.0f, 30));
    current_world->items.push_back(std::make_unique<bombe_small>(1.5f, 2.5f));
    current_world->enemies.push_back(std::make_unique<plain_enemy>());
    current_world->enemies.back()->life = 77;
    auto blossom = std::make_unique<flower>(32.0f, 32.0f);
    blossom->shot_timer = 12;
    current_world->enemies.push_back(std::move(blossom));
    current_world->enemy_bullets.push_back(bullet{5.0f, 6.0f, 0.5f, 1});
    current_world->parts_left = 4;
    std::string line = state_dump_line(0, {});
    current_world.reset();

    EXPECT_TRUE(contains(line, "\"world\":{\"stage_index\":1,")) << line;
    EXPECT_TRUE(contains(line, "\"parts_left\":4,")) << line;
    EXPECT_TRUE(contains(line, "\"items\":[{\"kind\":2,\"x\":70,\"y\":80,\"picture_index\":30},"
                               "{\"kind\":0,\"x\":1.5,\"y\":2.5,\"picture_index\":null}]"))
        << line;
    EXPECT_TRUE(contains(line, "\"enemies\":[{\"kind\":0,\"x\":100.25,\"y\":200.5,\"life\":77,"))
        << line;
    EXPECT_TRUE(contains(line, "\"on_screen\":false,\"vx\":0,\"vy\":0},{\"kind\":4,")) << line;
    EXPECT_TRUE(contains(line, "\"vx\":0,\"vy\":0,\"shot_timer\":12}]")) << line;
    EXPECT_TRUE(contains(line, "\"enemy_bullets\":[{\"kind\":1,\"x\":5,\"y\":6,\"angle\":0.5}]"))
        << line;
}

}  // namespace
