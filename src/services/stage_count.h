// The stages, in the order of the stage select and of the files stage1.csv ..:
// the world's stage table and the catalogue's pictures per stage have as many rows.
#pragma once

inline constexpr int stage_count = 3;
