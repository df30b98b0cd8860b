// What a watched replay shows over the game: the seek bar with the run's time,
// its scenes and stages marked, the speed, the controls, and a desync from the
// frame it happens on. Plain ASCII only: the font shipped with the game holds it whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class replay_watch;

// Paints over the back screen (the kit's overlay painter).
void paint_watch_overlay(const replay_watch& watch);

// The frame of the run under a point of the seek bar's band (the picture's
// foot), or -1 elsewhere: a click or a drag there seeks.
std::int64_t frame_on_seek_bar(const replay_watch& watch, int x, int y);

// The words the overlay shows now, top to bottom (what a test can read).
std::vector<std::string> watch_overlay_lines(const replay_watch& watch);
