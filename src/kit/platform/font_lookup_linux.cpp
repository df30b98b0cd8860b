// Finding font files through fontconfig. The game's texts are Japanese, so the
// default face must cover Japanese: plain "sans-serif" would give DejaVu.
#include <fontconfig/fontconfig.h>

#include <map>

#include "kit/platform/font_lookup.h"

namespace kit::detail {

std::string find_font_file(const char* face)
{
    static std::map<std::string, std::string> found;
    std::string wanted = face && *face ? std::string(face) : std::string("sans-serif:lang=ja");
    auto known = found.find(wanted);
    if (known != found.end()) return known->second;
    std::string file;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted.c_str()));
        if (pattern) {
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* path = nullptr;
            if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
    }
    found[wanted] = file;
    return file;
}

void finish_font_lookup() { FcFini(); }

}  // namespace kit::detail
