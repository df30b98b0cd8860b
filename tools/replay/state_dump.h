// The game's state after a frame as one line of JSON, for replays and checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the program, services, world, player, enemy and item globals; `sounds` are the
// files played during the frame. No newline at the end.
std::string state_dump_line(std::int64_t frame, const std::vector<std::string>& sounds);
