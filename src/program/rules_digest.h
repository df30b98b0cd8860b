// What decides how a run plays beyond its input and seed: the game's rules
// (their revision, raised with every change that makes a recorded run play
// otherwise) and the stage files they read. A replay carries it so that a
// game with other rules or other stages refuses the file instead of playing
// it into a desync.
#pragma once

#include <cstdint>

// Raised together with re-recording the tests' replays after an intended change of play.
inline constexpr std::uint32_t rules_revision = 1;

// From the stage files in the working folder (the game folder).
std::uint64_t rules_digest();
