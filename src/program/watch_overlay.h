// What a watched replay shows over the game: the seek bar with the run's time,
// its scenes and stages marked, the speed, the controls, and a desync from the
// frame it happens on. Plain ASCII only: the font shipped with the game holds it whole.
#pragma once

#include <string>
#include <vector>

class replay_watch;

// Paints over the back screen (the kit's overlay painter).
void paint_watch_overlay(const replay_watch& watch);

// The words the overlay shows now, top to bottom (what a test can read).
std::vector<std::string> watch_overlay_lines(const replay_watch& watch);
