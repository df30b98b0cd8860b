// Sine, cosine, arc tangent and remainder computed by the kit itself, so that
// every build of the game (glibc on Linux, msvcrt on Windows) gets the same
// bits from the same inputs and a replay plays alike on both.
// That holds only when every operation is rounded alone: the game is built with
// -ffp-contract=off (no fused multiply-add) and without -ffast-math (see
// CMakeLists.txt), and any build that compiles these files must keep both.
// tests/maths_bits pins the results bit for bit on every platform.
#pragma once

namespace kit {

double sin(double x);
double cos(double x);
double atan2(double y, double x);
// x - n * y with n = x / y truncated; exact, with the sign of x.
double fmod(double x, double y);
// The nearest integer, halves away from zero, for |x| < 2^52.
double nearest_integer(double x);

}  // namespace kit
