// What the coming frames will draw, for the kit to decode ahead of time
// (kit::prepare_pictures): each scene names the pictures it shows next and
// those the scenes it may lead to show first, the soonest first.
#pragma once

#include <vector>

// For the frame `scene_frame` of `scene` (a scene_number) and those after it.
std::vector<int> pictures_ahead(int scene, int scene_frame);

// The stage select as it opens with this progress and cursor: the entry's
// picture and its neighbours' (the cursor may move on the first frame), then
// the pictures of the newest stage offered, where a player goes next, and of
// the stage under the cursor when that is another.
std::vector<int> stage_select_pictures(int progress_then, int cursor);

// Each scene's own list, beside its drawing.
std::vector<int> title_pictures_ahead(int frame);
std::vector<int> story_pictures_ahead(int frame);
std::vector<int> stage_select_pictures_ahead(int frame);
std::vector<int> play_pictures_ahead(int frame);
std::vector<int> stage_clear_pictures_ahead(int frame);
std::vector<int> game_over_pictures_ahead(int frame);
std::vector<int> epilogue_pictures_ahead(int frame);
std::vector<int> ending_pictures_ahead(int frame);
