#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "program/game.h"
#include "services/random.h"

TEST(ServicesRandom, StaysInFifteenBitsAndRepeatsForASeed)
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

TEST(ServicesRandom, MatchesTheClassicSampleGenerator)
{
    // The C standard's sample: seed 1 gives 16838, 5758, 10113 ...
    game_srand(1);
    EXPECT_EQ(game_rand(), 16838);
    EXPECT_EQ(game_rand(), 5758);
    EXPECT_EQ(game_rand(), 10113);
}

// A launch is seeded from the system's monotonic clock, not from a count that
// starts with the kit: launches a moment apart get different seeds.
TEST(ServicesRandom, TheStartUpSeedFollowsTheSystemClock)
{
    using namespace std::chrono;
    auto clock_now = [] {
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() & 0x7fffffff;
    };
    const program_options launch;
    long long before = clock_now();
    unsigned int first = start_up_seed(launch);
    long long after = clock_now();
    EXPECT_GE(static_cast<long long>(first), before);
    EXPECT_LE(static_cast<long long>(first), after);

    std::this_thread::sleep_for(milliseconds(20));
    unsigned int second = start_up_seed(launch);
    EXPECT_GE(second, first + 20) << "the seed must move on with time";
}

TEST(ServicesRandom, AFixedSeedIsKeptAndRemembered)
{
    program_options runner;
    runner.seeded = true;
    runner.seed = 77;
    EXPECT_EQ(start_up_seed(runner), 77u);
    game_srand(start_up_seed(runner));
    EXPECT_EQ(game_seed(), 77u);
}
