/*
 * Turns the game's current scene and the planned stages into the keys for one frame at a time.
 * Menus and story pages are passed with single spaced taps, while play is handed to a stage pilot
 * created when its entry is confirmed. The caller must ask exactly once per frame, since tap
 * spacing and resting time are counted in calls. The run ends after a rest on stage select or the
 * title, or at once on game over.
 */
#include "autopilot/scene_driver.h"

#include "program/scenes.h"
#include "services/input.h"

namespace {

constexpr int story_last_silent_frame = 300;  // the opening pictures cannot be skipped
constexpr int rest_at_the_end = 60;

void hold(const pilot_keys& keys, script_input& input)
{
    input.keys[key_code_left] = keys.left;
    input.keys[key_code_right] = keys.right;
    input.keys[key_code_x] = keys.rise;
    input.keys[key_code_down] = keys.descend;
    input.keys[key_code_z] = keys.shoot;
    input.keys[key_code_m] = keys.air_switch;
    input.stick = keys.stick * 200;  // the game divides the stick by 200
}

}  // namespace

// An empty text gives an empty plan and a trailing comma is accepted, but an empty item before a
// comma, as in "1,,2", is malformed.
std::optional<std::vector<planned_stage>> read_plan(const std::string& text)
{
    std::vector<planned_stage> plan;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        planned_stage stage;
        if (!item.empty() && item.back() == 'm') {
            stage.unlimited_air = true;
            item.pop_back();
        }
        if (item != "1" && item != "2" && item != "3") return std::nullopt;
        stage.entry = item[0] - '0';
        plan.push_back(stage);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return plan;
}

// Presses `key` for one frame when it was up on the last frame and the last
// tap is at least `spacing` frames ago.
bool scene_driver::tap(int key, int spacing, script_input& input)
{
    // The count is shared by all keys, so a tap of up also delays the next z. With a spacing of 1
    // a key goes down every other frame, as it must be released in between.
    if (last_.keys[key] || frames_since_tap_ < spacing) return false;
    input.keys[key] = true;
    frames_since_tap_ = 0;
    return true;
}

script_input scene_driver::next_frame(int scene, int scene_frame)
{
    script_input input;
    ++frames_since_tap_;
    switch (scene) {
    case scene_title:
        if (been_to_ending_) {
            // Nothing is tapped here, since z would start the game again.
            finished_ = ++rest_frames_ >= rest_at_the_end;
        } else if (scene_frame >= 30) {
            tap(key_code_z, 1, input);
        }
        break;
    case scene_story:
        if (page <= 3 && scene_frame <= story_last_silent_frame) {
            // Presses the game must ignore while the opening runs.
            input.keys[key_code_z] = scene_frame % 100 == 0 && scene_frame > 0;
        } else {
            tap(key_code_z, 15, input);
        }
        break;
    case scene_stage_select:
        if (next_stage_ >= plan_.size()) {
            finished_ = ++rest_frames_ >= rest_at_the_end / 2;
        } else if (select_cursor != plan_[next_stage_].entry) {
            tap(key_code_up, 8, input);
        } else if (tap(key_code_z, 8, input)) {
            pilot_ = std::make_unique<stage_pilot>(plan_[next_stage_].unlimited_air);
            // From here on the stage in play is `next_stage_ - 1`, which the game-over message
            // relies on.
            ++next_stage_;
        }
        break;
    case scene_play:
        if (pilot_) hold(pilot_->next_frame(), input);
        break;
    case scene_game_over:
        failure_ = "the air ran out on stage-select entry " + std::to_string(plan_[next_stage_ - 1].entry);
        finished_ = true;
        break;
    case scene_epilogue: tap(key_code_z, 20, input); break;
    case scene_ending: been_to_ending_ = true; break;
    default: break;
    }
    last_ = input;
    return input;
}
