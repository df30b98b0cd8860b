// Without a DRM device no driver can reach a GPU: the window skips the renderer's slow set-up.
#include <filesystem>
#include <system_error>

#include "kit/kit_internal.h"

namespace kit::detail {

std::string why_no_renderer()
{
    std::error_code error;
    if (std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidia0", error)) return "";
    return "no GPU device";
}

}  // namespace kit::detail
