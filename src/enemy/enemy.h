// The enemy base: shared fields, the kinds table and the shared behaviour.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "world/view.h"

struct enemy_kind {
    const char* name;
    float width, height;
    int life;
    int contact_damage;
};

inline constexpr int enemy_kind_count = 7;
extern enemy_kind enemy_kinds[enemy_kind_count];
extern std::vector<std::vector<int>> enemy_anims[enemy_kind_count];
extern int se_enemy_shoot;
extern int se_enemy_destroy;
extern bool boss_defeated;

class enemy {
public:
    // Centre position; life and sizes come from the kind.
    enemy(int kind, float centre_x, float centre_y);
    virtual ~enemy();
    enemy(const enemy&) = delete;
    enemy& operator=(const enemy&) = delete;

    virtual void update();  // the base update
    virtual void draw();    // the base drawing
    virtual void damage(int amount);

    float x, y;
    int life;
    int kind;
    int tick = 0;
    int anim = 0;
    int anim_tick = 0;
    int death_timer = -1;
    int facing = -1;
    bool on_screen = false;
    float vx = 0, vy = 0;
    const std::uint64_t serial;  // unique for the run; lets others hold weak references

protected:
    void base_update();
    void base_draw();
    // The animation shown now; a single undrawable picture when the media is missing.
    const std::vector<int>& animation() const;
    // This frame's screen position; sets on_screen and rewinds the animation off screen.
    point2 place_on_screen();
    // A dead enemy shows only on even ticks, so it blinks.
    void draw_picture(const std::vector<int>& pictures, int number, float sx, float sy) const;
    // What the kinds' destructors leave behind when they die.
    void drop_part() const;
    void drop_small_tank() const;
};

void load_enemy_media();

// The enemy a stage-file cell value creates at (column, row), or nullptr.
std::unique_ptr<enemy> make_map_enemy(int cell_value, int column, int row);

// The boss, its box's top-left corner at (left, top).
std::unique_ptr<enemy> make_boss(float left, float top);

// One enemy shot: appended to the world's enemy_bullets, with its sound.
void enemy_shot(float x, float y, float angle, int bullet_kind);
