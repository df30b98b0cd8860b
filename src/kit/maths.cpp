// Written from the series: the argument is brought to |r| <= pi/4 (sine and
// cosine) or |u| <= tan(pi/16) (arc tangent) and the Taylor series summed in
// Horner form. Only +, -, *, / and sqrt are used, which IEEE 754 rounds the
// same everywhere; from the C library only the exact frexp, ldexp and signbit.
#include "kit/maths.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__FAST_MATH__)
#error "kit/maths.cpp must be built without -ffast-math: replays would differ between platforms"
#endif

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double pi = 0x1.921fb54442d18p+1;
constexpr double half_pi = pi / 2;
constexpr double quarter_pi = pi / 4;

// pi/2 split in three parts of 33 significant bits, so that k * part is exact
// for the quarter-turn counts k the game meets (|k| < 2^20).
// (Each part is the rounded rest of pi/2 after the parts before it.)
constexpr double half_pi_1 = 0x1.921fb544p+0;
constexpr double half_pi_2 = 0x1.0b4611a6p-34;
constexpr double half_pi_3 = 0x1.3198a2e037073p-69;
constexpr double two_over_pi = 0x1.45f306dc9c883p-1;
constexpr double reduction_limit = 1.0e6;

bool is_nan(double x) { return x != x; }
bool is_infinite(double x) { return x - x != 0 && !is_nan(x); }
double absolute(double x) { return x < 0 ? -x : x; }

}  // namespace

double kit::nearest_integer(double x)
{
    const double magnitude = absolute(x);
    auto whole = static_cast<double>(static_cast<std::int64_t>(magnitude));
    // The fraction is exact below 2^52; magnitude + 0.5 would round a value just under a half up.
    if (magnitude - whole >= 0.5) whole += 1;
    return x < 0 ? -whole : whole;
}

namespace {

// (-1)^(n/2) / n!, rounded once per division; folded by the compiler.
constexpr double series_term(int n)
{
    double term = 1;
    for (int k = 2; k <= n; ++k) term /= k;
    return (n / 2) % 2 ? -term : term;
}

// sin(r) for |r| <= pi/4: r - r^3/3! + ... - r^19/19!; r^21/21! is below the last bit.
double sine_series(double r)
{
    constexpr int last = 19;
    constexpr auto terms = [] {
        std::array<double, last + 1> t{};
        // cppcheck-suppress containerOutOfBounds ; the table has last + 1 rows
        for (int n = 3; n <= last; n += 2) t[n] = series_term(n);
        return t;
    }();
    const double z = r * r;
    if (z == 0) return r;  // keeps the sign of -0
    double sum = 0;
    for (int n = last; n >= 3; n -= 2) sum = terms[n] + z * sum;
    return r + r * z * sum;
}

// cos(r) for |r| <= pi/4: 1 - r^2/2! + ... + r^20/20!.
double cosine_series(double r)
{
    constexpr int last = 20;
    constexpr auto terms = [] {
        std::array<double, last + 1> t{};
        // cppcheck-suppress containerOutOfBounds ; the table has last + 1 rows
        for (int n = 4; n <= last; n += 2) t[n] = series_term(n);
        return t;
    }();
    const double z = r * r;
    double sum = 0;
    for (int n = last; n >= 4; n -= 2) sum = terms[n] + z * sum;
    return 1 - 0.5 * z + z * z * sum;
}

// x = k * pi/2 + r with |r| <= about pi/4; returns k mod 4.
int reduce_quarter_turns(double x, double& r)
{
    if (absolute(x) <= quarter_pi) {
        r = x;
        return 0;
    }
    if (absolute(x) > reduction_limit) {
        // Far from the game's angles: a whole number of 2*pi turns taken off
        // exactly (with pi as rounded) keeps the result defined and the same everywhere.
        x = kit::fmod(x, 2 * pi);
    }
    const double k = kit::nearest_integer(x * two_over_pi);
    r = ((x - k * half_pi_1) - k * half_pi_2) - k * half_pi_3;
    const auto quarter = static_cast<std::int64_t>(k);
    return static_cast<int>(((quarter % 4) + 4) % 4);
}

// atan(t) for 0 <= t <= 1.
double arc_tangent_unit(double t)
{
    // Below 2^-27, t^3/3 is under half a unit in the last place: atan(t) is t
    // (the halving below would drop a subnormal t's last bit).
    if (t < 0x1p-27) return t;
    // atan(t) = pi/4 + atan((t - 1) / (t + 1)) brings t below tan(pi/8) ...
    double offset = 0;
    if (t > 0.41421356237309503) {
        offset = quarter_pi;
        t = (t - 1) / (t + 1);
    }
    // ... and atan(u) = 2 atan(u / (1 + sqrt(1 + u^2))) halves the angle again.
    double u = t / (1 + std::sqrt(1 + t * t));
    constexpr int last = 25;  // |u| <= tan(pi/16): u^27/27 is below the last bit
    constexpr auto terms = [] {
        std::array<double, last + 1> table{};
        // cppcheck-suppress containerOutOfBounds ; the table has last + 1 rows
        for (int n = 3; n <= last; n += 2) table[n] = (n % 4 == 3 ? -1.0 : 1.0) / n;
        return table;
    }();
    const double z = u * u;
    double sum = 0;
    for (int n = last; n >= 3; n -= 2) sum = terms[n] + z * sum;
    return offset + 2 * (u + u * z * sum);
}

}  // namespace

namespace kit {

double sin(double x)
{
    if (is_nan(x) || is_infinite(x)) return nan_value;
    double r = 0;
    switch (reduce_quarter_turns(x, r)) {
    case 0: return sine_series(r);
    case 1: return cosine_series(r);
    case 2: return -sine_series(r);
    default: return -cosine_series(r);
    }
}

double cos(double x)
{
    if (is_nan(x) || is_infinite(x)) return nan_value;
    double r = 0;
    switch (reduce_quarter_turns(x, r)) {
    case 0: return cosine_series(r);
    case 1: return -sine_series(r);
    case 2: return -cosine_series(r);
    default: return sine_series(r);
    }
}

double atan2(double y, double x)
{
    if (is_nan(x) || is_nan(y)) return nan_value;
    const bool y_negative = std::signbit(y);
    const bool x_negative = std::signbit(x);
    const double ay = absolute(y), ax = absolute(x);
    double angle;
    if (ay == 0) {
        angle = x_negative ? pi : 0;
    } else if (ax == 0 || (is_infinite(ay) && !is_infinite(ax))) {
        angle = half_pi;
    } else if (is_infinite(ax)) {
        angle = is_infinite(ay) ? quarter_pi : 0;
        if (x_negative) angle = pi - angle;
    } else {
        angle = ay <= ax ? arc_tangent_unit(ay / ax) : half_pi - arc_tangent_unit(ax / ay);
        if (x_negative) angle = pi - angle;
    }
    return y_negative ? -angle : angle;
}

double fmod(double x, double y)
{
    if (is_nan(x) || is_nan(y) || is_infinite(x) || y == 0) return nan_value;
    const double ay = absolute(y);
    double r = absolute(x);
    if (is_infinite(y) || r < ay) return x;
    // Take off the largest y * 2^k not above r; r and y * 2^k are within a factor
    // of two, so each subtraction is exact.
    while (r >= ay) {
        int exponent_r = 0, exponent_y = 0;
        std::frexp(r, &exponent_r);
        std::frexp(ay, &exponent_y);
        double step = std::ldexp(ay, exponent_r - exponent_y);
        if (step > r) step = std::ldexp(ay, exponent_r - exponent_y - 1);
        r -= step;
    }
    return x < 0 ? -r : r;
}

}  // namespace kit
