// Letting pictures go. Screens, pages and backgrounds, not sprites: their forms
// go half a second after they were last seen unless the game still lists them,
// which keeps a whole game's pictures from piling up (what comes next is
// decoded ahead anyway); such a picture is decoded again when next drawn.
#include "kit/video/picture_sheets.h"
#include "kit/video/pictures.h"

namespace {

constexpr std::uint64_t forget_after_frames = 30;
constexpr std::uint64_t forget_check_frames = 15;
constexpr int large_picture_pixels = 256 * 256;

}  // namespace

namespace kit::detail {

std::uint64_t frames_shown = 0;

void forget_unused_pictures()
{
    ++frames_shown;
    if (frames_shown % forget_check_frames != 0) return;
    for (auto& owner : sheets) {
        if (!owner || owner->png.empty() || owner->wanted) continue;
        if (std::int64_t(owner->width) * owner->height < large_picture_pixels) continue;
        if (frames_shown - owner->last_drawn > forget_after_frames) owner->release_forms();
    }
}

}  // namespace kit::detail
