// Fonts in a browser: the page brings one, IPAGothic as ipag.ttf among its
// files, and every face the game asks for is drawn with it.
#include <system_error>

#include "kit/platform/font_lookup.h"

namespace kit::detail {

std::string find_font_file(const char*)
{
    constexpr const char* page_font = "ipag.ttf";
    std::error_code error;
    return std::filesystem::is_regular_file(page_font, error) ? page_font : "";
}

void finish_font_lookup() {}

}  // namespace kit::detail
