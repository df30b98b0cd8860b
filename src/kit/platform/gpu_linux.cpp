// Without a DRM device no driver can reach a GPU: the window skips the renderer's slow set-up.
#include <filesystem>
#include <system_error>

#include "kit/kit_internal.h"

namespace kit::detail {

bool machine_may_have_gpu()
{
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidia0", error);
}

}  // namespace kit::detail
