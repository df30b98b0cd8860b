// Media files that come later than the game: a page downloads most of them
// while the title plays. Everywhere else every file is there from the start.
#pragma once

#include <string>

namespace kit::detail {

// True while a media file the page knows of is still on its way (path as the
// game names it, "media/back/stage1.png").
bool file_pending(const std::string& path);
// True while a file whose beginning is there still grows: a page streams the
// title's music, its first seconds with what the title needs and the rest after.
bool file_growing(const std::string& path);
// Shows or hides the page's loading bar while the game waits for a file.
void show_waiting(bool on);

}  // namespace kit::detail
