// Music decodes on a worker thread in load order, so the first frame is not
// held back by decoding every track.
#pragma once

#include <string>

namespace kit::detail {

void decode_in_background(int sound, const std::string& path);

}  // namespace kit::detail
