// The page's canvas takes the finished picture as it is. Through WebGL each frame
// is uploaded, drawn and, in a browser that composites without a GPU, read
// back on the page's own thread (5-20 ms a frame in Chromium, enough to miss
// frames); a 2D canvas takes the pixels in one copy, and needs no WebGL.
#include "kit/kit_internal.h"

namespace kit::detail {

std::string why_no_renderer() { return "the page's canvas takes the finished picture as it is"; }

}  // namespace kit::detail
