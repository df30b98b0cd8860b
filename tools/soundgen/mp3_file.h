// MP3 files through LAME, with the LAME tag that lets decoders drop the
// encoder's delay and padding, so loop points stay where the score put them.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

void write_mp3(const std::string& path, const std::vector<float>& stereo, int kbps);

}  // namespace soundgen
