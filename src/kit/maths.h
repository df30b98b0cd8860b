// Sine, cosine, arc tangent and remainder computed by the kit itself, so that
// every build of the game (glibc on Linux, msvcrt on Windows) gets the same
// bits from the same inputs and a replay plays alike on both.
#pragma once

namespace kit {

double sin(double x);
double cos(double x);
double atan2(double y, double x);
// x - n * y with n = x / y truncated; exact, with the sign of x.
double fmod(double x, double y);

}  // namespace kit
