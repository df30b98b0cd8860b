// Fonts in a browser: the page brings the game's own cut of IPAGothic among
// its files, and every face the game asks for is drawn with it.
#include <system_error>

#include "kit/kit.h"
#include "kit/platform/font_lookup.h"

namespace kit::detail {

std::string find_font_file(const char*)
{
    std::error_code error;
    return std::filesystem::is_regular_file(kit::shipped_font_file, error) ? kit::shipped_font_file : "";
}

void finish_font_lookup() {}

}  // namespace kit::detail
