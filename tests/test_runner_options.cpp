#include <gtest/gtest.h>

#include "replay/runner_options.h"

namespace {

runner_options_result parse(const std::vector<std::string>& arguments) { return parse_runner_arguments(arguments); }

TEST(RunnerOptions, DefaultsRunTheScriptWithSeedOne)
{
    runner_options_result result = parse({});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.seed, 1u);
    // -1 stands for no --frames given; 0 cannot, because it is a count that may be asked for.
    EXPECT_EQ(result.options.frames, -1);
    EXPECT_FALSE(result.options.has_input);
    EXPECT_FALSE(result.options.window);
}

TEST(RunnerOptions, ReadsEveryOption)
{
    runner_options_result result =
        parse({"--seed",       "4294967295", "--input",   "-",        "--frames", "0",         "--stage",  "3",
               "--dump-every", "10",         "--dump-at", "5,0,5,12", "--shot",   "3:out.png", "--shot",   "7:a:b.png",
               "--dir",        "game",       "--record",  "rec.txt",  "--mix",    "title.wav", "--version"});
    ASSERT_TRUE(result.ok()) << result.error;
    const runner_options& o = result.options;
    // The largest seed that fits in 32 bits; one more is refused in the bad cases below.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_TRUE(o.has_input);
    EXPECT_EQ(o.input_file, "-");
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.stage, 3);
    EXPECT_EQ(o.dump_every, 10);
    // "5,0,5,12" may repeat frames and list them in any order, as the set sorts them and keeps one
    // 5.
    EXPECT_EQ(o.dump_at, (std::set<std::int64_t>{0, 5, 12}));
    // A second --shot adds to the list and does not replace the first.
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[0].frame, 3);
    EXPECT_EQ(o.shots[0].file, "out.png");
    EXPECT_EQ(o.shots[1].frame, 7);
    // Only the first colon separates frame from file, so "7:a:b.png" means frame 7 and a file name
    // with a colon in it.
    EXPECT_EQ(o.shots[1].file, "a:b.png");
    EXPECT_EQ(o.dir, "game");
    EXPECT_EQ(o.record_file, "rec.txt");
    EXPECT_EQ(o.mix_file, "title.wav");
    EXPECT_TRUE(o.version);
}

TEST(RunnerOptions, AWindowTakesAScriptOrPlaysByHand)
{
    runner_options_result scripted = parse({"--window", "--input", "a.txt"});
    ASSERT_TRUE(scripted.ok()) << scripted.error;
    EXPECT_TRUE(scripted.options.window);
    EXPECT_TRUE(scripted.options.has_input);
    runner_options_result by_hand = parse({"--window", "--record", "rec.txt"});
    ASSERT_TRUE(by_hand.ok()) << by_hand.error;
    // A window with no --input is accepted, and has_input staying false is what marks play by
    // hand.
    EXPECT_FALSE(by_hand.options.has_input);
}

TEST(RunnerOptions, RefusesBadArguments)
{
    struct bad_case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // These cases fix the limits. A stage is 1 to 3, --dump-every starts at 1, and a number must
    // be digits to its end, so "5x" fails. A --dump-at list may have no empty item, in the middle
    // or last, and --shot needs a frame, a colon and a file name.
    const bad_case cases[] = {
        {{"--speed", "2"}, "unknown option \"--speed\""},
        {{"stage1.txt"}, "unknown option \"stage1.txt\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "bad value \"-1\" for --seed"},
        {{"--seed", "4294967296"}, "bad value \"4294967296\" for --seed"},
        {{"--frames", "5x"}, "bad value \"5x\" for --frames"},
        {{"--frames", "-2"}, "bad value \"-2\" for --frames"},
        {{"--stage", "0"}, "bad value \"0\" for --stage"},
        {{"--stage", "4"}, "bad value \"4\" for --stage"},
        {{"--dump-every", "0"}, "bad value \"0\" for --dump-every"},
        {{"--dump-at", "1,,2"}, "bad value \"1,,2\" for --dump-at"},
        {{"--dump-at", "3,"}, "bad value \"3,\" for --dump-at"},
        {{"--shot", "out.png"}, "bad value \"out.png\" for --shot"},
        {{"--shot", "3:"}, "bad value \"3:\" for --shot"},
        {{"--shot", "x:out.png"}, "bad value \"x:out.png\" for --shot"},
        {{"--input", ""}, "for --input"},
    };
    for (const bad_case& c : cases) {
        runner_options_result result = parse(c.arguments);
        EXPECT_FALSE(result.ok()) << c.arguments[0];
        // The reason only has to appear somewhere in the message, so the text around it may change
        // freely.
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.arguments[0] << ": " << result.error;
    }
}

}  // namespace
