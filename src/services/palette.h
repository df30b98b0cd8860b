// The screens' shared palette (assets/screens/palette.txt), by its names, for
// what the game draws itself; 0xRRGGBB, as GetColor gives them.
#pragma once

namespace palette {

inline constexpr unsigned int night = 0x141832;
inline constexpr unsigned int ice = 0xb8e2ef;
inline constexpr unsigned int white = 0xf3efe2;

}  // namespace palette
