// Files the game loads before they have arrived (a page still downloading
// them): their handles are given out at once, in order, and filled as the
// files come; a frame that used one is not shown, and the game stands still
// until those files are there, so it plays on exactly as if they always were.
#pragma once

#include <functional>
#include <string>

namespace kit::detail {

// Whether a file is still on its way: the platform's answer, or the test's
// check set here (an empty function gives the platform's back).
bool media_pending(const std::string& path);
void set_file_pending_check(std::function<bool(const std::string&)> check);
// Whether a file that is there still grows (its end on its way), likewise.
bool media_growing(const std::string& path);
void set_file_growing_check(std::function<bool(const std::string&)> check);

// The pictures' side (pictures.cpp) and the sounds' (sounds.cpp). Each reads
// the files that arrived, at least one and more while `time_left()` says so.
bool pictures_pending();                                             // some picture's file has not arrived
void load_arrived_pictures(const std::function<bool()>& time_left);  // as LoadGraph would have, logging broken files
bool frame_waits_for_pictures();  // a picture drawn since the last shown frame is still pending
void forget_pictures_waited_for();
bool sounds_pending();
void load_arrived_sounds(const std::function<bool()>& time_left);
bool frame_waits_for_sounds();  // a play since the last shown frame waits for its file
void play_held_sounds();        // those plays, in order, once their files are there

// ProcessMessage: loads what arrived; true while a held frame still waits.
bool wait_for_media();
// While the game stands still before it begins (a page's cover), a frame's
// worth of what its first frames would do: the files that arrived are read
// and the pictures it listed made ready.
void work_ahead_while_held();
// ScreenFlip: true when the frame used a file still on its way: it is not
// shown, and the game waits until those files are there.
bool hold_frame_for_media();

}  // namespace kit::detail
