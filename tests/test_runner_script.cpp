#include <gtest/gtest.h>

#include "program/replay_recorder.h"
#include "replay/input_script.h"

namespace {

// Keys are switched on by their code; everything else keeps the state of a fresh script_input.
script_input with_keys(std::initializer_list<int> codes)
{
    script_input input;
    for (int code : codes) input.keys[code] = true;
    return input;
}

struct good_line {
    const char* text;
    int count;
    script_input input;
};

script_input pad_and_hat(int button, int hat, int stick)
{
    script_input input;
    input.pad[button] = true;
    input.hat = hat;
    input.stick = stick;
    return input;
}

TEST(RunnerScript, ReadsEachFormOfInput)
{
    // Named keys stand for codes, such as Z for 44 and RIGHT for 205, and KEY= reaches any code
    // from 0 to 255. Naming a key twice is the same as once. Tabs, extra spaces and a trailing
    // carriage return are ignored, and a count may be as large as an int holds.
    const good_line cases[] = {
        {"300", 300, {}},
        {"1 Z", 1, with_keys({44})},
        {"60 RIGHT X", 60, with_keys({205, 45})},
        {"2 M UP DOWN LEFT", 2, with_keys({50, 200, 208, 203})},
        {"\t7   KEY=57  KEY=0 KEY=255 ", 7, with_keys({57, 0, 255})},
        {"3 PAD31 HAT=35999 STICK=-1000", 3, pad_and_hat(31, 35999, -1000)},
        {"4 PAD0 HAT=-1 STICK=1000", 4, pad_and_hat(0, -1, 1000)},
        {"5 Z Z   # a comment after the inputs", 5, with_keys({44})},
        {"2147483647 X\r", 2147483647, with_keys({45})},
    };
    for (const good_line& c : cases) {
        script_parse_result result = parse_input_script(c.text);
        ASSERT_TRUE(result.ok()) << c.text << ": " << result.error;
        ASSERT_EQ(result.steps.size(), 1u) << c.text;
        EXPECT_EQ(result.steps[0].count, c.count) << c.text;
        EXPECT_EQ(result.steps[0].input, c.input) << c.text;
    }
}

TEST(RunnerScript, SkipsBlankLinesAndCommentsAndKeepsOrder)
{
    script_parse_result result = parse_input_script("# start\n\n10\n   \n# rise\n5 X\n1 Z");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.steps.size(), 3u);
    EXPECT_EQ(result.steps[0].count, 10);
    EXPECT_EQ(result.steps[1].input, with_keys({45}));
    EXPECT_EQ(result.steps[2].input, with_keys({44}));
    // The counts add up as 10 + 5 + 1; blank and comment lines add nothing, and the last line
    // needs no newline.
    EXPECT_EQ(script_frames(result.steps), 16);
}

struct bad_line {
    const char* text;
    int line;
    const char* reason;  // a piece of the message
};

TEST(RunnerScript, RefusesBadLinesNamingTheLine)
{
    // Each number here is one step outside its range: a count starts at 1, keys end at 255, pad
    // buttons at 31, the hat at 35999 and the stick at 1000. Names are case-sensitive. Hat and
    // stick hold a single value, so giving one twice is an error, unlike a repeated key.
    const bad_line cases[] = {
        {"1 Q", 1, "unknown input \"Q\""},
        {"10\n1 z", 2, "unknown input \"z\""},
        {"\n\n0 Z", 3, "bad frame count \"0\""},
        {"-1", 1, "bad frame count \"-1\""},
        {"Z 10", 1, "bad frame count \"Z\""},
        {"2147483648", 1, "bad frame count"},
        {"1.5 X", 1, "bad frame count \"1.5\""},
        {"1 KEY=256", 1, "KEY=256"},
        {"1 KEY=", 1, "KEY="},
        {"1 PAD32", 1, "PAD32"},
        {"1 PAD", 1, "PAD"},
        {"1 PAD-1", 1, "PAD-1"},
        {"1 HAT=36000", 1, "HAT=36000"},
        {"1 HAT=-2", 1, "HAT=-2"},
        {"1 HAT=0 HAT=9000", 1, "hat is given twice"},
        {"1 STICK=1001", 1, "STICK=1001"},
        {"1 STICK=5 STICK=6", 1, "stick is given twice"},
        {"1 STICK=x", 1, "STICK=x"},
    };
    for (const bad_line& c : cases) {
        script_parse_result result = parse_input_script(c.text);
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error_line, c.line) << c.text;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.text << ": " << result.error;
        // Nothing is kept from a bad script, even when earlier lines were good, as in "10\n1 z".
        EXPECT_TRUE(result.steps.empty()) << c.text;
    }
}

TEST(RunnerScript, FormattedStepsReadBackTheSame)
{
    script_step step;
    step.count = 42;
    step.input = pad_and_hat(3, 13500, -250);
    step.input.keys[44] = step.input.keys[205] = step.input.keys[1] = true;
    // Keys with names come first and the others follow as KEY=, so code 1 stands after 44 and 205.
    EXPECT_EQ(format_script_step(step), "42 Z RIGHT KEY=1 PAD3 HAT=13500 STICK=-250");
    script_parse_result back = parse_input_script(format_script_step(step));
    ASSERT_TRUE(back.ok()) << back.error;
    ASSERT_EQ(back.steps.size(), 1u);
    EXPECT_EQ(back.steps[0], step);
}

TEST(RunnerScript, HatValueForEachDirectionSet)
{
    struct hat_case {
        unsigned char flags[4];  // up, right, down, left
        int hat;
    };
    // Values run clockwise from up in hundredths of a degree, so up with right is 4500 and left is
    // 27000. No direction, or up together with down, gives -1 for a centred hat.
    const hat_case cases[] = {
        {{0, 0, 0, 0}, -1},    {{1, 0, 0, 0}, 0},     {{1, 1, 0, 0}, 4500},  {{0, 1, 0, 0}, 9000},
        {{0, 1, 1, 0}, 13500}, {{0, 0, 1, 0}, 18000}, {{0, 0, 1, 1}, 22500}, {{0, 0, 0, 1}, 27000},
        {{1, 0, 0, 1}, 31500}, {{1, 0, 1, 0}, -1},
    };
    // The flags are cast to int in the message because an unsigned char would print as a
    // character.
    for (const hat_case& c : cases)
        EXPECT_EQ(hat_from_directions(c.flags), c.hat)
            << int(c.flags[0]) << int(c.flags[1]) << int(c.flags[2]) << int(c.flags[3]);
}

}  // namespace
