// The enemy base: shared fields, the kinds table and the shared behaviour.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "player/bullet.h"
#include "world/view.h"

class enemy;

// The rows of enemy_kinds, in any order: a kind's row says all there is to it.
enum enemy_kind_id : int {
    potato_kind,
    fugu_kind,
    bee_kind,
    kinoko_kind,
    flower_kind,
    boss_kind,
    small_spi_kind,
    enemy_kind_count,
};

// What a killed enemy may leave behind (one chance in five).
enum enemy_drop : int { drops_nothing, drops_part, drops_small_tank };

// A sheet of pictures, read row by row in cells of cell_width x cell_height.
struct enemy_sheet {
    int count;   // pictures taken, in reading order
    int across;  // cells per row of the sheet
    int down;    // rows of the sheet
    int cell_width, cell_height;
};

struct enemy_kind {
    const char* name;     // in the game's own words
    float width, height;  // the box that touches, is shot and stays out of walls
    int life;             // what the player's shots must take away
    int contact_damage;   // air lost per frame of touching it
    // The stage-file cell that places one, centred on its box's top-left at the
    // cell's corner, and how it is made there; 0 and nullptr: the spider or its
    // lair makes it.
    int map_cell;
    std::unique_ptr<enemy> (*make)(float centre_x, float centre_y);
    enemy_drop drop;
    bool lair_only;  // met only in the spider's lair, whose pictures alone hold it
    // Its sheets under the game folder, one animation each, all of one layout;
    // the first sheet's pictures from split_at on (when not 0) are an animation of their own.
    std::array<const char*, 3> sheets;
    enemy_sheet sheet;
    int split_at;
};

extern const std::array<enemy_kind, enemy_kind_count> enemy_kinds;
// The stage-file cell that places a kind, from its row (for the maps and their checks).
inline int map_cell_of(enemy_kind_id kind) { return enemy_kinds[kind].map_cell; }
extern std::vector<std::vector<int>> enemy_anims[enemy_kind_count];
extern bool boss_defeated;

// One enemy in the world's list. The world owns it: every frame it touches the
// player, is kept out of the walls and then updated, in list order; once its
// death countdown reaches 0 the world deletes it, and its destructor may leave
// a drop (the world being destroyed is no longer current, so no drop then).
class enemy {
public:
    // Centre position; life and sizes come from the kind.
    enemy(int kind, float centre_x, float centre_y);
    virtual ~enemy();
    enemy(const enemy&) = delete;
    enemy& operator=(const enemy&) = delete;

    // Called once per frame by the world's update, after the contact with the
    // player and the wall push-out. The base only runs base_update(). An
    // override moves and shoots while alive (life > 0) and then must end with
    // base_update(), exactly once; a kind that rests off screen returns before
    // anything, base_update() included, so its clock stands still meanwhile.
    virtual void update();

    // Called once per frame while the world is drawn (also under the clear and
    // game-over overlays, when update() no longer runs), so the animation runs
    // here. The base is base_draw(). An override picks its own picture and
    // pace, but like the base takes animation() first, then place_on_screen(),
    // draws with draw_picture() and ends with step_animation().
    virtual void draw();

    // Called when a player's shot hits it; the base takes `amount` from life.
    // An override must still lower life: reaching 0 or less is death.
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
    // Faces the player; on death starts the 60-frame countdown (which runs
    // down here); keeps the centre inside the map; counts the tick.
    void base_update();
    // Draws the animation at two frames a picture and steps it.
    void base_draw();
    // The end of a drawing: the animation advances, except while dying.
    void step_animation();
    // The animation shown now; a single undrawable picture when the media is missing.
    const std::vector<int>& animation() const;
    // This frame's screen position; sets on_screen and rewinds the animation off screen.
    point2 place_on_screen();
    // A dead enemy shows only on even ticks, so it blinks.
    void draw_picture(const std::vector<int>& pictures, int number, float sx, float sy) const;

private:
    // What the kind's row leaves behind when it dies; the destructor's.
    void leave_drop() const;
};

void load_enemy_media();

// The kind a stage-file cell value places (its row's map_cell), or -1.
int enemy_kind_of_cell(int cell_value);
// The enemy a stage-file cell value creates at (column, row), or nullptr.
std::unique_ptr<enemy> make_map_enemy(int cell_value, int column, int row);

// The boss, its box's top-left corner at (left, top).
std::unique_ptr<enemy> make_boss(float left, float top);

// One enemy shot: appended to the world's enemy_bullets, with its sound.
void enemy_shot(float x, float y, float angle, bullet_kind_id kind);
