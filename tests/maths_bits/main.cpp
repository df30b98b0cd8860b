// The kit's sine, cosine, arc tangent and remainder pinned bit for bit: each row
// is an input and the exact result every build of the game must give. One small
// program without SDL, run natively (ctest) and under Wine (tests/windows/run.sh),
// so a compiler, a flag (-ffp-contract, -ffast-math) or a C library that changes
// a single bit on one platform fails here before a replay drifts.
// The results were taken from the Linux build, and are within 2 units in the last
// place of glibc's wherever the angle is below 1e6 (tests/test_kit_maths.cpp).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "kit/maths.h"

namespace {

// The enumerator values double as indices into function_names, so their order must match the order
// of the names. `using enum` lets the table write `sine` or `remainder` bare; inside this
// namespace the enumerator is found before any C library function called remainder in the global
// scope. Here remainder means what fmod computes, a result with the sign of the dividend: 5.5 by 2
// gives 1.5, where the IEEE remainder would give -0.5.
enum class Function { sine, cosine, arc_tangent, remainder };
using enum Function;

// Indexed by the value of Function when a mismatch is printed, so each name must stand at the
// position of its enumerator.
const char* const function_names[] = {"sin", "cos", "atan2", "fmod"};
// Holds only while remainder is the last enumerator: its value is 3, so four names are needed. A
// new function therefore goes before it, or this line must name the new last one. The check
// compares the number of names, not their order.
static_assert(std::size(function_names) == static_cast<std::size_t>(remainder) + 1);

// An aggregate that the table fills by position, so reordering the fields would silently change
// the meaning of every row. The inputs are doubles while the expected result is an integer,
// because the test is about the representation of the result and not about its numeric value.
struct Row {
    // Chooses the kit function that result() calls for the row, and the name shown when the row
    // fails.
    Function function;
    // The angle for sin and cos, and the dividend for fmod. For atan2 it is the ordinate, as in
    // the library's argument order: the row with 3 and -4 is the point x = -4, y = 3, and its
    // angle is about 2.498.
    double x;            // atan2: y
    // The divisor for fmod. The sin and cos rows put 0 here only to fill the position, and that 0
    // still shows up in the line printed for a failing row.
    double y;            // atan2: x; unused by sin and cos
    // Sign in the top bit, then 11 bits of exponent, then 52 of fraction. For 1.5 that is
    // 0x3ff8000000000000: sign 0, exponent field 0x3ff for a power of zero, and the highest
    // fraction bit set for the half.
    std::uint64_t bits;  // the result's exact bit pattern
};

// Used with both signs as an input. For sin and cos it has no answer and the rows pin a NaN, while
// atan2 and an fmod with an infinite divisor still give ordinary numbers.
constexpr double infinity = std::numeric_limits<double>::infinity();
// An input to the rows, and the value result() falls back on. Each row whose answer is a NaN pins
// the single pattern 0x7ff8000000000000, so the kit must return exactly that one: a NaN with the
// sign bit set or with another payload counts as a mismatch.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Inputs are hexadecimal floats, so no decimal conversion can shift them; neighbours such as
// ...d17, ...d18 and ...d19 differ by one unit in the last place. The patterns are the kit's own
// answers, not ideal ones: 0x1.921fb54442d18p+20 is exactly 262144 times the double nearest 2pi,
// so taking off whole turns leaves 0 and the row pins 0, though the true sine is about -6.4e-11.
// Likewise fmod of 1 by 0.1 pins just under 0.1, because the double 0.1 is slightly too large to
// fit ten times.
const Row rows[] = {
    // sin: signed zeros, subnormals, either side of pi/4 (where the reduction starts),
    // of 3pi/4 and 5pi/4 (where the quarter-turn count rounds), the game's own range,
    // either side of 1e6 (where whole turns are taken off first), huge, infinite, NaN.
    {sine, 0x0p+0, 0, 0x0000000000000000u},
    {sine, -0x0p+0, 0, 0x8000000000000000u},
    {sine, 0x0.0000000000001p-1022, 0, 0x0000000000000001u},
    {sine, -0x0.0000000000001p-1022, 0, 0x8000000000000001u},
    {sine, 0x1p-1022, 0, 0x0010000000000000u},
    {sine, -0x1p-1022, 0, 0x8010000000000000u},
    {sine, 0x1p-30, 0, 0x3e10000000000000u},
    {sine, -0x1p-30, 0, 0xbe10000000000000u},
    {sine, 0x1.5798ee2308c3ap-27, 0, 0x3e45798ee2308c3au},
    {sine, 0x1.921fb54442d18p-1, 0, 0x3fe6a09e667f3bccu},
    {sine, 0x1.921fb54442d17p-1, 0, 0x3fe6a09e667f3bccu},
    {sine, 0x1.921fb54442d19p-1, 0, 0x3fe6a09e667f3bcdu},
    {sine, -0x1.921fb54442d18p-1, 0, 0xbfe6a09e667f3bccu},
    {sine, -0x1.921fb54442d19p-1, 0, 0xbfe6a09e667f3bcdu},
    {sine, 0x1.2d97c7f3321d2p+1, 0, 0x3fe6a09e667f3bcdu},
    {sine, 0x1.2d97c7f3321d1p+1, 0, 0x3fe6a09e667f3bd0u},
    {sine, 0x1.2d97c7f3321d3p+1, 0, 0x3fe6a09e667f3bcau},
    {sine, 0x1.f6a7a2955385ep+1, 0, 0xbfe6a09e667f3bccu},
    {sine, 0x1.f6a7a2955385fp+1, 0, 0xbfe6a09e667f3bceu},
    {sine, -0x1.5fdbbe9bba775p+2, 0, 0x3fe6a09e667f3bceu},
    {sine, 0x1.921fb54442d18p+0, 0, 0x3ff0000000000000u},
    {sine, 0x1.921fb54442d18p+1, 0, 0x3ca1a62633145c07u},
    {sine, -0x1.921fb54442d18p+1, 0, 0xbca1a62633145c07u},
    {sine, 0x1.921fb54442d18p+2, 0, 0xbcb1a62633145c07u},
    {sine, 0x1.921fb54442d17p+2, 0, 0xbcd469898cc51702u},
    {sine, 0x1.3a28c59d5433bp+8, 0, 0x3ce1b19140c0c0d5u},
    {sine, 0x1p-1, 0, 0x3fdeaee8744b05f0u},
    {sine, 0x1p+0, 0, 0x3feaed548f090ceeu},
    {sine, 0x1p+1, 0, 0x3fed18f6ead1b445u},
    {sine, -0x1.4p+1, 0, 0xbfe326af0dcfcab0u},
    {sine, 0x1.8p+1, 0, 0x3fc210386db6d55bu},
    {sine, 0x1.8p+2, 0, 0xbfd1e1f18ab0a2c0u},
    {sine, 0x1.9p+6, 0, 0xbfe03425b78c4db8u},
    {sine, -0x1.eep+7, 0, 0xbfeda8678aedd1bbu},
    {sine, 0x1.e848p+19, 0, 0xbfd6664b2568d867u},
    {sine, 0x1.e847fffffffffp+19, 0, 0xbfd6664b2586d246u},
    {sine, 0x1.e848000000001p+19, 0, 0xbfd6664b2540d4f2u},
    {sine, -0x1.e848p+19, 0, 0x3fd6664b2568d867u},
    {sine, -0x1.e848000000001p+19, 0, 0x3fd6664b2540d4f2u},
    {sine, 0x1.921fb54442d18p+20, 0, 0x0000000000000000u},
    {sine, 0x1.312dp+23, 0, 0x3fdaea414a28fc0au},
    {sine, -0x1.896402p+31, 0, 0xbfeea130814ecda4u},
    {sine, 0x1.c6bf52634p+49, 0, 0x3feacdc9d9884217u},
    {sine, 0x1p+60, 0, 0xbfedd5816bf46190u},
    {sine, 0x1.7e43c8800759cp+996, 0, 0xbfe52ec076f4df9du},
    {sine, -0x1.7e43c8800759cp+996, 0, 0x3fe52ec076f4df9du},
    {sine, 0x1.fffffffffffffp+1023, 0, 0x3fe18de30098ff11u},
    {sine, -0x1.fffffffffffffp+1023, 0, 0xbfe18de30098ff11u},
    {sine, infinity, 0, 0x7ff8000000000000u},
    {sine, -infinity, 0, 0x7ff8000000000000u},
    {sine, nan, 0, 0x7ff8000000000000u},
    // ... and angles whose sine a fused multiply-add would round differently.
    {sine, 0x1.948b0f8fab5e6p-3, 0, 0x3fc91eae52ff423eu},
    {sine, -0x1.d22c3eee8e79cp+1, 0, 0x3fdeb468ae1e83f8u},
    {sine, 0x1.add3c088a6144p+1, 0, 0xbfcb7cce146d772au},
    // cos: the same angles.
    {cosine, 0x0p+0, 0, 0x3ff0000000000000u},
    {cosine, -0x0p+0, 0, 0x3ff0000000000000u},
    {cosine, 0x0.0000000000001p-1022, 0, 0x3ff0000000000000u},
    {cosine, -0x0.0000000000001p-1022, 0, 0x3ff0000000000000u},
    {cosine, 0x1p-1022, 0, 0x3ff0000000000000u},
    {cosine, -0x1p-1022, 0, 0x3ff0000000000000u},
    {cosine, 0x1p-30, 0, 0x3ff0000000000000u},
    {cosine, -0x1p-30, 0, 0x3ff0000000000000u},
    {cosine, 0x1.5798ee2308c3ap-27, 0, 0x3ff0000000000000u},
    {cosine, 0x1.921fb54442d18p-1, 0, 0x3fe6a09e667f3bcdu},
    {cosine, 0x1.921fb54442d17p-1, 0, 0x3fe6a09e667f3bceu},
    {cosine, 0x1.921fb54442d19p-1, 0, 0x3fe6a09e667f3bccu},
    {cosine, -0x1.921fb54442d18p-1, 0, 0x3fe6a09e667f3bcdu},
    {cosine, -0x1.921fb54442d19p-1, 0, 0x3fe6a09e667f3bccu},
    {cosine, 0x1.2d97c7f3321d2p+1, 0, 0xbfe6a09e667f3bccu},
    {cosine, 0x1.2d97c7f3321d1p+1, 0, 0xbfe6a09e667f3bc9u},
    {cosine, 0x1.2d97c7f3321d3p+1, 0, 0xbfe6a09e667f3bcfu},
    {cosine, 0x1.f6a7a2955385ep+1, 0, 0xbfe6a09e667f3bceu},
    {cosine, 0x1.f6a7a2955385fp+1, 0, 0xbfe6a09e667f3bcbu},
    {cosine, -0x1.5fdbbe9bba775p+2, 0, 0x3fe6a09e667f3bccu},
    {cosine, 0x1.921fb54442d18p+0, 0, 0x3c91a62633145c07u},
    {cosine, 0x1.921fb54442d18p+1, 0, 0xbff0000000000000u},
    {cosine, -0x1.921fb54442d18p+1, 0, 0xbff0000000000000u},
    {cosine, 0x1.921fb54442d18p+2, 0, 0x3ff0000000000000u},
    {cosine, 0x1.921fb54442d17p+2, 0, 0x3ff0000000000000u},
    {cosine, 0x1.3a28c59d5433bp+8, 0, 0x3ff0000000000000u},
    {cosine, 0x1p-1, 0, 0x3fec1528065b7d50u},
    {cosine, 0x1p+0, 0, 0x3fe14a280fb5068cu},
    {cosine, 0x1p+1, 0, 0xbfdaa22657537205u},
    {cosine, -0x1.4p+1, 0, 0xbfe9a2f7ef858b7du},
    {cosine, 0x1.8p+1, 0, 0xbfefae04be85e5d2u},
    {cosine, 0x1.8p+2, 0, 0x3feeb9b7097822f6u},
    {cosine, 0x1.9p+6, 0, 0x3feb981dbf665fdfu},
    {cosine, -0x1.eep+7, 0, 0xbfd808ce96d2599cu},
    {cosine, 0x1.e848p+19, 0, 0x3fedf9df9906d32cu},
    {cosine, 0x1.e847fffffffffp+19, 0, 0x3fedf9df9901399au},
    {cosine, 0x1.e848000000001p+19, 0, 0x3fedf9df990e4cc7u},
    {cosine, -0x1.e848p+19, 0, 0x3fedf9df9906d32cu},
    {cosine, -0x1.e848000000001p+19, 0, 0x3fedf9df990e4cc7u},
    {cosine, 0x1.921fb54442d18p+20, 0, 0x3ff0000000000000u},
    {cosine, 0x1.312dp+23, 0, 0xbfed085be7bf7ca4u},
    {cosine, -0x1.896402p+31, 0, 0x3fd28740b3ccc2d5u},
    {cosine, 0x1.c6bf52634p+49, 0, 0xbfe17ae632761c3au},
    {cosine, 0x1p+60, 0, 0x3fd7255387f31d89u},
    {cosine, 0x1.7e43c8800759cp+996, 0, 0x3fe7fc3f18dde1dau},
    {cosine, -0x1.7e43c8800759cp+996, 0, 0x3fe7fc3f18dde1dau},
    {cosine, 0x1.fffffffffffffp+1023, 0, 0x3feac15e48c1813au},
    {cosine, -0x1.fffffffffffffp+1023, 0, 0x3feac15e48c1813au},
    {cosine, infinity, 0, 0x7ff8000000000000u},
    {cosine, -infinity, 0, 0x7ff8000000000000u},
    {cosine, nan, 0, 0x7ff8000000000000u},
    // ... and angles whose cosine a fused multiply-add would round differently.
    {cosine, -0x1.74f0325871fbp-1, 0, 0x3fe7e13a8888094cu},
    {cosine, 0x1.425ed0667c8f3p-1, 0, 0x3fe9dd25ff8af6cau},
    {cosine, -0x1.212f681fb3807p+1, 0, 0xbfe454cb88152f28u},
    // atan2: every signed-zero pair, subnormals, either side of tan(pi/8) (where the
    // argument is folded), every quadrant, infinities, the extremes, NaN.
    {arc_tangent, 0x0p+0, 0x0p+0, 0x0000000000000000u},
    {arc_tangent, -0x0p+0, 0x0p+0, 0x8000000000000000u},
    {arc_tangent, 0x0p+0, -0x0p+0, 0x400921fb54442d18u},
    {arc_tangent, -0x0p+0, -0x0p+0, 0xc00921fb54442d18u},
    {arc_tangent, 0x0p+0, 0x1p+0, 0x0000000000000000u},
    {arc_tangent, -0x0p+0, -0x1p+0, 0xc00921fb54442d18u},
    {arc_tangent, 0x0p+0, -0x1p+0, 0x400921fb54442d18u},
    {arc_tangent, 0x1p+0, 0x0p+0, 0x3ff921fb54442d18u},
    {arc_tangent, -0x1p+0, -0x0p+0, 0xbff921fb54442d18u},
    {arc_tangent, 0x0.0000000000001p-1022, 0x1p+0, 0x0000000000000001u},
    {arc_tangent, 0x1p+0, 0x0.0000000000001p-1022, 0x3ff921fb54442d18u},
    {arc_tangent, -0x0.0000000000001p-1022, -0x0.0000000000001p-1022, 0xc002d97c7f3321d2u},
    {arc_tangent, 0x1p-1022, 0x1.fffffffffffffp+1023, 0x0000000000000000u},
    {arc_tangent, 0x1p+0, 0x1p+0, 0x3fe921fb54442d18u},
    {arc_tangent, -0x1p+0, -0x1p+0, 0xc002d97c7f3321d2u},
    {arc_tangent, 0x1.a827999fcef32p-2, 0x1p+0, 0x3fd921fb54442d18u},
    {arc_tangent, 0x1.a827999fcef31p-2, 0x1p+0, 0x3fd921fb54442d17u},
    {arc_tangent, 0x1.a827999fcef33p-2, 0x1p+0, 0x3fd921fb54442d19u},
    {arc_tangent, 0x1p+0, 0x1.a827999fcef32p-2, 0x3ff2d97c7f3321d2u},
    {arc_tangent, 0x1.8p+1, -0x1p+2, 0x4003fc176b7a8560u},
    {arc_tangent, -0x1.8p+1, 0x1p+2, 0xbfe4978fa3269ee1u},
    {arc_tangent, -0x1p+2, -0x1.8p+1, 0xc001b6e192ebbe44u},
    {arc_tangent, 0x1.999999999999ap-4, 0x1.86ap+16, 0x3eb0c6f7a0b5e766u},
    {arc_tangent, infinity, infinity, 0x3fe921fb54442d18u},
    {arc_tangent, -infinity, infinity, 0xbfe921fb54442d18u},
    {arc_tangent, infinity, -infinity, 0x4002d97c7f3321d2u},
    {arc_tangent, 0x1p+0, -infinity, 0x400921fb54442d18u},
    {arc_tangent, -0x1p+0, -infinity, 0xc00921fb54442d18u},
    {arc_tangent, 0x1p+0, infinity, 0x0000000000000000u},
    {arc_tangent, infinity, 0x1p+0, 0x3ff921fb54442d18u},
    {arc_tangent, -infinity, -0x1p+0, 0xbff921fb54442d18u},
    {arc_tangent, 0x1.56e1fc2f8f359p-997, 0x1.7e43c8800759cp+996, 0x0000000000000000u},
    {arc_tangent, 0x1.7e43c8800759cp+996, 0x1.56e1fc2f8f359p-997, 0x3ff921fb54442d18u},
    {arc_tangent, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x3fe921fb54442d18u},
    {arc_tangent, nan, 0x1p+0, 0x7ff8000000000000u},
    {arc_tangent, 0x1p+0, nan, 0x7ff8000000000000u},
    // ... and points whose angle a fused multiply-add would round differently.
    {arc_tangent, -0x1.fep+7, 0x1.7p+6, 0xbff397be2a940a2eu},
    {arc_tangent, -0x1.cbp+7, -0x1.4b33333333333p+6, 0xbffeac387df45002u},
    {arc_tangent, -0x1.fa99999999999p+7, 0x1.0633333333333p+7, 0xbff17db82bf88be9u},
    // fmod: signs, results of zero, either side of the divisor, the widest exponent
    // gaps (subnormal divisors), whole turns off far angles, infinities, zero divisors, NaN.
    {remainder, 0x1.6p+2, 0x1p+1, 0x3ff8000000000000u},
    {remainder, -0x1.6p+2, 0x1p+1, 0xbff8000000000000u},
    {remainder, 0x1.6p+2, -0x1p+1, 0x3ff8000000000000u},
    {remainder, -0x0p+0, 0x1p+0, 0x8000000000000000u},
    {remainder, 0x0p+0, -0x1p+0, 0x0000000000000000u},
    {remainder, 0x1.cp+2, -0x1.4p+1, 0x4000000000000000u},
    {remainder, 0x1.fffffffffffffp+0, 0x1p+1, 0x3fffffffffffffffu},
    {remainder, 0x1p+1, 0x1p+1, 0x0000000000000000u},
    {remainder, 0x1.0000000000001p+1, 0x1p+1, 0x3cc0000000000000u},
    {remainder, 0x1.7e43c8800759cp+996, 0x1.8p+1, 0x0000000000000000u},
    {remainder, -0x1.7e43c8800759cp+996, 0x1.8p+1, 0x8000000000000000u},
    {remainder, 0x1.fffffffffffffp+1023, 0x0.0000000000001p-1022, 0x0000000000000000u},
    {remainder, 0x1.fffffffffffffp+1023, 0x1p-1022, 0x0000000000000000u},
    {remainder, 0x0.0000000000007p-1022, 0x0.0000000000002p-1022, 0x0000000000000001u},
    {remainder, 0x1p-1022, 0x0.0000000000003p-1022, 0x0000000000000001u},
    {remainder, 0x1p+0, 0x1.999999999999ap-4, 0x3fb9999999999996u},
    {remainder, 0x1p+60, 0x1.921fb54442d18p+2, 0x40145468669a7878u},
    {remainder, 0x1.e848p+19, 0x1.921fb54442d18p+2, 0x4017b3d607356d50u},
    {remainder, -0x1.896402p+31, 0x1.921fb54442d18p+2, 0xbff46ef23fc3be00u},
    {remainder, 0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+2, 0x40163d315c34e8c0u},
    {remainder, 0x1.4p+2, infinity, 0x4014000000000000u},
    {remainder, -0x0p+0, infinity, 0x8000000000000000u},
    {remainder, infinity, 0x1p+0, 0x7ff8000000000000u},
    {remainder, 0x1p+0, 0x0p+0, 0x7ff8000000000000u},
    {remainder, 0x1p+0, -0x0p+0, 0x7ff8000000000000u},
    {remainder, nan, 0x1p+0, 0x7ff8000000000000u},
    {remainder, 0x1p+0, nan, 0x7ff8000000000000u},
};

// Copies the eight bytes of the double into an integer of the same size. A cast would convert the
// value instead, turning 1.5 into 1, and reading through a converted pointer would break the
// aliasing rules, which an optimising build may exploit.
std::uint64_t bits_of(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Runs the kit function the row names. The calls are qualified with kit:: because <cmath> may also
// put sin, cos, atan2 and fmod in the global namespace, and a bare call could then test the C
// library instead.
double result(const Row& row)
{
    // There is no default case, so compilers that check switches over enumerations can warn when a
    // new Function has no call here.
    switch (row.function) {
    case sine: return kit::sin(row.x);
    case cosine: return kit::cos(row.x);
    case arc_tangent: return kit::atan2(row.x, row.y);
    case remainder: return kit::fmod(row.x, row.y);
    }
    // Not reached for the four enumerators, each of which returns above; it keeps the function
    // from running off its end without a value. A row of a function with no case would get this
    // NaN and be reported, unless it pinned that same pattern.
    return nan;
}

}  // namespace

// Walks the whole table instead of stopping at the first difference, so one run shows whether a
// single row moved or a whole function did. A plain loop with printf and an exit status is all it
// needs, with no test framework to build for each platform.
int main()
{
    int wrong = 0;
    for (const Row& row : rows) {
        // Computed once and kept, so the value compared is also the value printed.
        const double got = result(row);
        // Compared as integers because == on doubles is too lenient and too strict at once: it
        // takes -0 for 0, which the signed-zero rows must tell apart, and it never finds a NaN
        // equal to itself, which would fail every NaN row.
        if (bits_of(got) == row.bits) continue;
        ++wrong;
        // The pinned pattern turned back into a double, only so that it can be printed; the
        // comparison has already been made on the bits.
        double expected;
        std::memcpy(&expected, &row.bits, sizeof expected);
        // %a prints a double exactly, in the notation the table uses, so a failing input can be
        // found by searching for it. The pattern is printed as well because %a need not show the
        // payload of a NaN. The casts to unsigned long long match %llx on platforms where
        // std::uint64_t is another type, such as unsigned long.
        std::printf("%s(%a, %a): got %a (0x%016llx), pinned %a (0x%016llx)\n",
                    function_names[static_cast<int>(row.function)], row.x, row.y, got,
                    static_cast<unsigned long long>(bits_of(got)), expected, static_cast<unsigned long long>(row.bits));
    }
    // Printed on success too, so a log shows how many rows were really compared.
    std::printf("maths bits: %d of %zu results differ from their pinned bit patterns\n", wrong, std::size(rows));
    // The status is 0 or 1, not the count: POSIX systems pass on only the low eight bits, so 256
    // differences would read as success.
    return wrong == 0 ? 0 : 1;
}
