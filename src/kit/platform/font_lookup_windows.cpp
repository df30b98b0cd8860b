// Finding font files on Windows, where there is no fontconfig: the faces a
// Japanese Windows sets its own text in, from the system's fonts folder, and
// else the IPAGothic shipped beside the executable (ipag.ttf).
#include <array>
#include <map>
#include <system_error>

#include "kit/platform/folders.h"
#include "kit/platform/folders_windows.h"
#include "kit/platform/font_lookup.h"

namespace kit::detail {

namespace {

// Newest first: Yu Gothic (Windows 8.1 on, behind Yu Gothic UI), Meiryo (Vista
// on, Meiryo UI), MS Gothic (every Japanese Windows).
constexpr std::array system_faces{"YuGothM.ttc", "YuGothR.ttc", "meiryo.ttc", "msgothic.ttc"};

bool is_file(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string utf8(const std::filesystem::path& path)
{
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string default_japanese_font()
{
    std::filesystem::path fonts = known_folder(FOLDERID_Fonts);
    if (!fonts.empty()) {
        for (const char* face : system_faces)
            if (is_file(fonts / face)) return utf8(fonts / face);
    }
    std::filesystem::path shipped = executable_folder() / "ipag.ttf";
    if (is_file(shipped)) return utf8(shipped);
    return {};
}

}  // namespace

// A named face is looked for as a file of that name in the fonts folder;
// anything else gets the default Japanese face.
std::string find_font_file(const char* face)
{
    static std::map<std::string, std::string> found;
    std::string wanted = face && *face ? std::string(face) : std::string();
    auto known = found.find(wanted);
    if (known != found.end()) return known->second;
    std::string file;
    if (!wanted.empty()) {
        std::filesystem::path fonts = known_folder(FOLDERID_Fonts);
        for (const char* extension : {"", ".ttf", ".ttc", ".otf"}) {
            std::filesystem::path candidate = fonts / (wanted + extension);
            if (!fonts.empty() && is_file(candidate)) {
                file = utf8(candidate);
                break;
            }
        }
    }
    if (file.empty()) file = default_japanese_font();
    found[wanted] = file;
    return file;
}

void finish_font_lookup() {}

}  // namespace kit::detail
