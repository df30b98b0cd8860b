#include "program/replay_outline.h"

#include <algorithm>
#include <set>

#include "item/item.h"
#include "program/game.h"
#include "program/replay_file.h"
#include "program/scene_rows.h"
#include "program/scenes.h"
#include "world/stage.h"

namespace {

bool is_stage_scene(int scene) { return scene == scene_play || scene == scene_stage_clear || scene == scene_game_over; }

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text.empty() ? "none" : text;
}

std::string mark_name(const scene_mark& mark)
{
    std::string name = scene_name(mark.scene);
    return mark.stage > 0 ? name + " " + std::to_string(mark.stage) : name;
}

}  // namespace

void replay_outline::after_frame(std::int64_t frame)
{
    frames_ = frame + 1;
    parts_collected_ = ::parts_collected;
    const game* g = running_game();
    if (!g) return;
    const int scene = g->scene;
    const int stage = is_stage_scene(scene) && current_stage ? current_stage->stage_index + 1 : 0;
    ending_seen_ = ending_seen_ || scene == scene_ending;
    if (!marks_.empty() && marks_.back().scene == scene && marks_.back().stage == stage) return;
    // The frame a scene switch was asked on still drew the old scene; the new one begins after it.
    marks_.push_back(scene_mark{marks_.empty() ? 0 : frame + 1, scene, stage});
}

std::vector<std::string> replay_outline::summary() const
{
    std::vector<std::string> scenes_reached, stages_played;
    std::set<int> scenes_seen, stages_seen;
    for (const scene_mark& mark : marks_) {
        if (scenes_seen.insert(mark.scene).second) scenes_reached.push_back(scene_name(mark.scene));
        if (mark.stage > 0 && stages_seen.insert(mark.stage).second)
            stages_played.push_back(std::to_string(mark.stage));
    }
    std::vector<std::string> lines;
    lines.push_back("time: " + replay_time_text(frames_) + " (" + std::to_string(frames_) + " frames)");
    lines.push_back("scenes reached: " + joined(scenes_reached));
    lines.push_back("stages played: " + joined(stages_played));
    lines.push_back("parts collected: " + std::to_string(parts_collected_));
    std::string end = marks_.empty() ? "before the first frame" : "in " + mark_name(marks_.back());
    if (ending_seen_) end += ", after the ending: the whole game";
    lines.push_back("ended: " + end);
    return lines;
}
