// The browser loop's stepping rule, driven by a made-up page clock: 60 game
// steps a second whatever the display's rate, none raced after a hidden tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kit/core/step_clock.h"

namespace {

struct steps_seen {
    int total = 0;
    int most_in_one_frame = 0;
    int frames_without_a_step = 0;
};

// Animation frames at `hertz` for `seconds` from `start_ms`; `wobble_ms` moves
// every other timestamp early or late, as a busy browser's do.
steps_seen run_display(kit::step_clock& clock, double hertz, double seconds, double start_ms = 1234.5,
                       double wobble_ms = 0)
{
    steps_seen seen;
    const int frames = static_cast<int>(std::lround(hertz * seconds));
    for (int frame = 0; frame < frames; ++frame) {
        const double wobble = frame % 2 ? wobble_ms : -wobble_ms;
        const int steps = clock.steps_due(start_ms + frame * 1000.0 / hertz + wobble);
        seen.total += steps;
        seen.most_in_one_frame = std::max(seen.most_in_one_frame, steps);
        if (steps == 0) ++seen.frames_without_a_step;
    }
    return seen;
}

struct display_case {
    const char* name;
    double hertz;
    double wobble_ms;
    int most_in_one_frame;  // what the display's rate asks for, and no more
};

// Test lists name a display by its name, not its bytes.
void PrintTo(const display_case& display, std::ostream* out) { *out << display.name; }

class KitStepClockDisplays : public testing::TestWithParam<display_case> {};

TEST_P(KitStepClockDisplays, SixtyStepsASecondWhateverTheDisplay)
{
    const display_case& display = GetParam();
    kit::step_clock clock;
    const steps_seen seen = run_display(clock, display.hertz, 10, 1234.5, display.wobble_ms);
    EXPECT_NEAR(seen.total, 600, 1);
    EXPECT_EQ(seen.most_in_one_frame, display.most_in_one_frame);
}

INSTANTIATE_TEST_SUITE_P(Rates, KitStepClockDisplays,
                         testing::Values(display_case{"at_60_hz", 60, 0, 1},
                                         display_case{"at_60_hz_with_2_ms_wobble", 60, 2, 1},
                                         display_case{"at_59_94_hz", 59.94, 0, 1}, display_case{"at_75_hz", 75, 0, 1},
                                         display_case{"at_120_hz", 120, 0, 1}, display_case{"at_144_hz", 144, 0, 1},
                                         display_case{"at_144_hz_with_1_ms_wobble", 144, 1, 1},
                                         display_case{"at_50_hz", 50, 0, 2}, display_case{"at_30_hz", 30, 0, 2}),
                         [](const testing::TestParamInfo<display_case>& info) { return info.param.name; });

TEST(KitStepClock, SixtyHertzStepsOncePerFrameEvenWhenItWobbles)
{
    kit::step_clock clock;
    const steps_seen seen = run_display(clock, 60, 10, 0, 3);
    EXPECT_EQ(seen.total, 600);
    EXPECT_EQ(seen.frames_without_a_step, 0);
}

// A real display runs a hair off 60 Hz and its timestamps wobble. Over ten
// minutes its frames would drift to the edge of the times that take one step,
// where the wobble makes a frame take none and the next two.
struct near_sixty_case {
    const char* name;
    double hertz;
    double wobble_ms;
};

void PrintTo(const near_sixty_case& display, std::ostream* out) { *out << display.name; }

class KitStepClockNearSixtyHertz : public testing::TestWithParam<near_sixty_case> {};

TEST_P(KitStepClockNearSixtyHertz, StepsOncePerFrameForTenMinutes)
{
    const near_sixty_case& display = GetParam();
    kit::step_clock clock;
    const steps_seen seen = run_display(clock, display.hertz, 600, 1234.5, display.wobble_ms);
    EXPECT_EQ(seen.frames_without_a_step, 0);
    EXPECT_EQ(seen.most_in_one_frame, 1);
    EXPECT_NEAR(seen.total, 600 * 60, 600 * 60 * 0.005);  // 60 steps a second, within half a percent
}

INSTANTIATE_TEST_SUITE_P(Displays, KitStepClockNearSixtyHertz,
                         testing::Values(near_sixty_case{"at_59_94_hz_with_1_ms_wobble", 59.94, 1},
                                         near_sixty_case{"at_60_05_hz_with_1_ms_wobble", 60.05, 1},
                                         near_sixty_case{"at_60_2_hz_with_2_ms_wobble", 60.2, 2},
                                         near_sixty_case{"at_59_8_hz_with_3_ms_wobble", 59.8, 3}),
                         [](const testing::TestParamInfo<near_sixty_case>& info) { return info.param.name; });

TEST(KitStepClock, HundredTwentyHertzStepsEveryOtherFrame)
{
    kit::step_clock clock;
    const steps_seen seen = run_display(clock, 120, 10);
    EXPECT_EQ(seen.frames_without_a_step, 600);
}

TEST(KitStepClock, FirstFrameStepsAtOnce)
{
    kit::step_clock clock;
    EXPECT_EQ(clock.steps_due(98765.4), 1);
}

// A tab in the background gets no animation frames; back, it goes on from
// where it stood instead of racing through the seconds it missed.
TEST(KitStepClock, HiddenTabComesBackWithoutRacing)
{
    kit::step_clock clock;
    const steps_seen before = run_display(clock, 60, 1, 0);
    EXPECT_EQ(clock.steps_due(1000.0 + 5000.0), 1);
    const steps_seen after = run_display(clock, 60, 1, 6000.0 + 1000.0 / 60);
    EXPECT_EQ(before.total + 1 + after.total, 121);
    EXPECT_EQ(after.most_in_one_frame, 1);
}

// A stall of a couple of frames (a slow frame, a garbage collection) is made
// up at once, so the game keeps to the page's clock.
TEST(KitStepClock, ShortStallIsMadeUp)
{
    kit::step_clock clock;
    run_display(clock, 60, 1, 0);  // frames at 0 .. 983.3 ms: 60 steps
    EXPECT_EQ(clock.steps_due(1000.0 + 2 * 1000.0 / 60), 3);
    EXPECT_EQ(clock.steps_due(1000.0 + 3 * 1000.0 / 60), 1);
    EXPECT_EQ(clock.steps_due(1000.0 + 8 * 1000.0 / 60), 5);  // a busy page's tenth of a second
}

TEST(KitStepClock, LongStallTakesOneStepAndDropsTheRest)
{
    kit::step_clock clock;
    run_display(clock, 60, 1, 0);
    EXPECT_EQ(clock.steps_due(1000.0 + 10 * 1000.0 / 60), 1);
    EXPECT_EQ(clock.steps_due(1000.0 + 11 * 1000.0 / 60), 1);
}

TEST(KitStepClock, ClockThatStandsStillTakesNoStep)
{
    kit::step_clock clock;
    EXPECT_EQ(clock.steps_due(500), 1);
    EXPECT_EQ(clock.steps_due(500), 0);
    EXPECT_EQ(clock.steps_due(505), 0);
}

}  // namespace
