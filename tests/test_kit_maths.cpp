// The kit's own sine, cosine, arc tangent and remainder against the C library:
// within a few units in the last place, and fmod exactly (it is exact by definition).
// Their exact bits, the same on every platform, are pinned in tests/maths_bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "kit/maths.h"

namespace {

// How many representable doubles lie between a and b.
std::int64_t ulps_apart(double a, double b)
{
    auto ordered = [](double v) {
        std::int64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

constexpr std::int64_t close_ulps = 4;

TEST(KitMaths, SineAndCosineStayWithinAFewUlpsOfTheLibrary)
{
    // Angles spread over every quadrant many times, and the doubles nearest the
    // zeros (k * pi/2 and a few steps either side), where the results are tiny and
    // only a reduction good to the last bit keeps them within a few ulps.
    std::vector<double> angles;
    for (int i = -200000; i <= 200000; ++i) angles.push_back(i * 0.00123456789);  // -247 .. 247
    for (int k = -300; k <= 300; ++k) {
        double below = k * (std::numbers::pi / 2), above = below;
        for (int step = 0; step < 4; ++step) {
            angles.push_back(below);
            angles.push_back(above);
            below = std::nextafter(below, -1000.0);
            above = std::nextafter(above, 1000.0);
        }
    }
    std::int64_t worst = 0;
    double worst_angle = 0;
    for (double x : angles) {
        const std::int64_t apart = std::max(ulps_apart(kit::sin(x), std::sin(x)), ulps_apart(kit::cos(x), std::cos(x)));
        if (apart > worst) {
            worst = apart;
            worst_angle = x;
        }
    }
    EXPECT_LE(worst, close_ulps) << "at " << std::hexfloat << worst_angle;
    RecordProperty("worst_ulps", static_cast<int>(worst));
}

TEST(KitMaths, SineAndCosineKeepTheirExactValues)
{
    EXPECT_EQ(kit::sin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(kit::sin(-0.0)));
    EXPECT_EQ(kit::cos(0.0), 1.0);
    EXPECT_LE(ulps_apart(kit::sin(std::numbers::pi / 6), 0.5), close_ulps);
    EXPECT_LE(ulps_apart(kit::cos(std::numbers::pi / 3), 0.5), close_ulps);
    EXPECT_LE(ulps_apart(kit::sin(std::numbers::pi / 2), 1.0), 0);
    EXPECT_TRUE(std::isnan(kit::sin(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(kit::cos(std::numeric_limits<double>::quiet_NaN())));
}

TEST(KitMaths, FarAnglesStayDefinedAndBounded)
{
    for (double x : {1.0e7, -3.3e9, 1.0e15, 1.0e300}) {
        EXPECT_LE(std::fabs(kit::sin(x)), 1.0) << x;
        EXPECT_LE(std::fabs(kit::cos(x)), 1.0) << x;
        double s = kit::sin(x), c = kit::cos(x);
        EXPECT_NEAR(s * s + c * c, 1.0, 1e-15) << x;
    }
}

TEST(KitMaths, ArcTangentStaysWithinAFewUlpsInEveryQuadrant)
{
    for (int i = -300; i <= 300; ++i) {
        for (int j = -300; j <= 300; ++j) {
            double y = i * 1.7, x = j * 2.3;
            double ours = kit::atan2(y, x), theirs = std::atan2(y, x);
            ASSERT_LE(ulps_apart(ours, theirs), close_ulps) << "atan2(" << y << ", " << x << ")";
        }
    }
}

TEST(KitMaths, ArcTangentEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double pi = std::numbers::pi;
    EXPECT_EQ(kit::atan2(0.0, 1.0), 0.0);
    EXPECT_EQ(kit::atan2(0.0, -1.0), pi);
    EXPECT_EQ(kit::atan2(-0.0, -1.0), -pi);
    EXPECT_EQ(kit::atan2(1.0, 0.0), pi / 2);
    EXPECT_EQ(kit::atan2(-1.0, 0.0), -pi / 2);
    EXPECT_EQ(kit::atan2(1.0, 1.0), pi / 4);
    EXPECT_EQ(kit::atan2(inf, inf), pi / 4);
    EXPECT_EQ(kit::atan2(1.0, -inf), pi);
    EXPECT_EQ(kit::atan2(1e-300, 1e300), std::atan2(1e-300, 1e300));
    const double least = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(kit::atan2(least, 1.0), least);  // not rounded away to zero
    EXPECT_TRUE(std::isnan(kit::atan2(std::numeric_limits<double>::quiet_NaN(), 1.0)));
}

TEST(KitMaths, RemainderIsExactlyTheLibrarys)
{
    for (int i = -100000; i <= 100000; ++i) {
        double x = i * 3.0517578125e-3 + i * 1e-9;
        for (double y : {64.0, 1.5, 0.1, -7.25, 1e-3}) {
            ASSERT_EQ(kit::fmod(x, y), std::fmod(x, y)) << x << " mod " << y;
            ASSERT_EQ(std::signbit(kit::fmod(x, y)), std::signbit(std::fmod(x, y))) << x << " mod " << y;
        }
    }
    EXPECT_EQ(kit::fmod(1e300, 3.0), std::fmod(1e300, 3.0));
    EXPECT_EQ(kit::fmod(5.0, std::numeric_limits<double>::infinity()), 5.0);
    // cppcheck-suppress wrongmathcall ; the kit's own fmod, whose NaN is the point
    EXPECT_TRUE(std::isnan(kit::fmod(5.0, 0.0)));
}

TEST(KitMaths, NearestIntegerRoundsHalvesAwayFromZeroAndNothingBelowAHalfUp)
{
    const double below_half = std::nextafter(0.5, 0.0);  // 0.49999999999999994
    const double largest_half = 0x1p52 - 0.5;            // the last double with a half
    struct rounding_case {
        double x, nearest;
    };
    const rounding_case cases[] = {
        {0.0, 0.0},
        {below_half, 0.0},
        {-below_half, -0.0},
        {std::nextafter(0.5, 1.0), 1.0},
        {0.5, 1.0},
        {-0.5, -1.0},
        {1.5, 2.0},
        {2.5, 3.0},
        {-2.5, -3.0},
        {std::nextafter(1.5, 0.0), 1.0},
        {std::nextafter(2.5, 0.0), 2.0},
        {0x1p51 + 0.5, 0x1p51 + 1},
        {largest_half, 0x1p52},
        {-largest_half, -0x1p52},
        {0x1p52 - 1, 0x1p52 - 1},
    };
    for (const rounding_case& c : cases) {
        const double got = kit::nearest_integer(c.x);
        EXPECT_EQ(got, c.nearest) << std::hexfloat << c.x;
        EXPECT_EQ(std::signbit(got), std::signbit(c.nearest)) << std::hexfloat << c.x;
    }
}

}  // namespace
