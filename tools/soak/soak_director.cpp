#include "soak/soak_director.h"

#include <algorithm>
#include <limits>

#include "enemy/enemy.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "program/game.h"
#include "program/scenes.h"
#include "services/input.h"
#include "world/stage.h"
#include "world/world.h"

namespace {

constexpr int select_patience = 600;  // frames before a stage that will not start is given up
constexpr int losing_period = 4;

}  // namespace

// splitmix64: tiny, and the same numbers on every machine and compiler.
std::uint64_t soak_random::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

soak_director::soak_director(std::uint64_t seed, int patience) : random_(seed), patience_(patience) {}

void soak_director::after_frame(game& g)
{
    const int scene = std::clamp(static_cast<int>(g.scene), 0, scene_count - 1);
    if (scene != last_scene_) {
        ++counts_.entered[std::size_t(scene)];
        last_scene_ = scene;
        frames_in_scene_ = 0;
        hold_left_ = 0;
        if (scene == scene_stage_select) {
            // Mostly the next stage to clear, now and then any entry on offer.
            select_target_ = random_.chance(75) ? std::min<int>(progress + 1, boss_entry) : random_.below(progress + 2);
        }
        if (scene == scene_play) losing_ = stages_started_++ % losing_period == 0;
    }
    ++counts_.frames_in[std::size_t(scene)];
    ++frames_in_scene_;

    if (scene == scene_stage_select) {
        steer_stage_select(g);
    } else if (scene == scene_play && losing_) {
        run_out_of_air();
    } else if (scene == scene_play && frames_in_scene_ > patience_) {
        help_the_stage();
    } else {
        random_input(scene == scene_play ? 40 : 30);
    }
    send();
}

void soak_director::random_input(int percent_z)
{
    if (hold_left_ > 0) {
        --hold_left_;
        return;
    }
    hold_left_ = random_.below(40);
    std::fill(std::begin(keys_), std::end(keys_), 0);
    pad_ = DINPUT_JOYSTATE{};
    keys_[key_code_left] = random_.chance(35);
    keys_[key_code_right] = random_.chance(35);
    keys_[key_code_x] = random_.chance(40);
    keys_[key_code_z] = random_.chance(percent_z);
    keys_[key_code_down] = random_.chance(15);
    keys_[key_code_up] = random_.chance(15);
    keys_[key_code_m] = random_.chance(3);
    if (random_.chance(5)) keys_[random_.below(256)] = 1;
    if (random_.chance(10)) pad_.Buttons[random_.below(4)] = 0x80;
    if (random_.chance(10)) pad_.POV[0] = random_.chance(20) ? -1 : random_.below(8) * 4500;
    if (random_.chance(10)) pad_.X = random_.below(2001) - 1000;
}

// One step per press: press on even frames, let go on odd ones.
void soak_director::steer_stage_select(game&)
{
    if (frames_in_scene_ % select_patience == 0) select_target_ = random_.below(progress + 2);
    std::fill(std::begin(keys_), std::end(keys_), 0);
    pad_ = DINPUT_JOYSTATE{};
    if (frames_in_scene_ % 2 == 1) return;
    keys_[select_cursor == select_target_ ? key_code_z : key_code_up] = 1;
}

// The spider is wounded as a shot would, then the figure is carried to the
// nearest part, one a frame, where the stage's own pick-up takes it.
void soak_director::help_the_stage()
{
    std::fill(std::begin(keys_), std::end(keys_), 0);
    pad_ = DINPUT_JOYSTATE{};
    ++counts_.helped_frames;
    if (!current_world) return;
    if (auto* lair = dynamic_cast<bossStage*>(current_stage.get());
        lair && lair->boss_in_world() && lair->boss_enemy->life > 0) {
        lair->boss_enemy->damage(bullet_kinds[player_bullet].damage);
        return;
    }
    const item* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& thing : current_world->items) {
        if (!dynamic_cast<const parts*>(thing.get())) continue;
        float d = (thing->x - player.x) * (thing->x - player.x) + (thing->y - player.y) * (thing->y - player.y);
        if (d < best) best = d, nearest = thing.get();
    }
    if (nearest) {
        player.x = nearest->x;
        player.y = nearest->y;
    }
}

// Rising costs air every frame; wandering and shooting on the way.
void soak_director::run_out_of_air()
{
    random_input(40);
    keys_[key_code_x] = 1;
    keys_[key_code_m] = 0;
    if (player.infinite_air && frames_in_scene_ % 2 == 0) keys_[key_code_m] = 1;
}

void soak_director::send() const { kit::set_scripted_input(keys_, pad_); }
