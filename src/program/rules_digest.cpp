#include "program/rules_digest.h"

#include <string>

#include "services/stage_count.h"
#include "world/stage.h"
#include "world/stage_file.h"

namespace {

// FNV-1a, 64 bits, over each value's four bytes, lowest first.
void add(std::uint64_t& hash, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        hash ^= (value >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
}

}  // namespace

std::uint64_t rules_digest()
{
    std::uint64_t hash = 14695981039346656037ull;
    add(hash, rules_revision);
    for (int stage_index = 0; stage_index < stage_count; ++stage_index) {
        // The cells as the loader reads them: the same map with other line ends is the same stage.
        stage_grid grid;
        std::string reason;
        if (!read_stage_file(stage_file_name(stage_index), grid, reason)) grid.clear();
        add(hash, static_cast<std::uint32_t>(grid.size()));
        for (const std::vector<int>& row : grid) {
            add(hash, static_cast<std::uint32_t>(row.size()));
            for (int cell : row) add(hash, static_cast<std::uint32_t>(cell));
        }
    }
    return hash;
}
