// Which way a window shows its frames. SDL's renderer is worth its start-up
// and its per-frame cost only on a real GPU: on a software rasteriser
// (Mesa's llvmpipe, softpipe, swrast) copying the pixels into the window's
// own surface costs a fraction of it.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "kit/kit_internal.h"

namespace kit {

bool is_software_rasteriser(const std::string& renderer_name)
{
    std::string name = renderer_name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

}  // namespace kit

namespace kit::detail {

present_wish wished_present_path()
{
    const char* wish = std::getenv("TORLUNE_PRESENT");
    const std::string text = wish ? wish : "";
    if (text == "surface") return present_wish::surface;
    if (text == "renderer") return present_wish::renderer;
    return present_wish::best;
}

}  // namespace kit::detail
