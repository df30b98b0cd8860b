#include <gtest/gtest.h>

#include "shell/random.h"

TEST(GameRandom, StaysInFifteenBitsAndRepeatsForASeed)
{
    game_srand(1);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        int v = game_rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, game_rand_max);
        first.push_back(v);
    }
    game_srand(1);
    for (int v : first) EXPECT_EQ(game_rand(), v);
}

TEST(GameRandom, MatchesTheClassicSampleGenerator)
{
    // The C standard's sample: seed 1 gives 16838, 5758, 10113 ...
    game_srand(1);
    EXPECT_EQ(game_rand(), 16838);
    EXPECT_EQ(game_rand(), 5758);
    EXPECT_EQ(game_rand(), 10113);
}
