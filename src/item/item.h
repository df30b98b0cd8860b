// Air tanks and ship parts lying in the stage.
#pragma once

#include <array>
#include <memory>

#include "world/view.h"

// The rows of item_kinds.
enum item_kind_id : int {
    small_tank_kind,
    big_tank_kind,
    part_kind,
    item_kind_count,
};

struct item_kind {
    const char* name;     // in the game's own words
    float width, height;  // the box kept out of the walls
};

// The ship's parts: each shows one of the pictures of parts.png.
inline constexpr int part_picture_count = 31;

extern const std::array<item_kind, item_kind_count> item_kinds;
extern int item_images[item_kind_count];  // by kind once loaded: the tanks' picture; parts draw their own
extern int air_image;
extern int parts_images[part_picture_count];
extern int arrow_image;
extern point2 parts_target;  // the nearest part; no_parts_target while none is known
inline constexpr point2 no_parts_target{-1, -1};
extern int parts_collected;

// One item in the world's list, placed by its centre. Every frame
// update_items() asks each whether it touches the player: one that does is
// picked up and deleted; the others are kept out of the walls.
class item {
public:
    item(int kind, float x, float y);
    virtual ~item();
    item(const item&) = delete;
    item& operator=(const item&) = delete;

    // Called once, when touches() said yes, just before the world deletes the
    // item; it gives the player what the item holds. Every kind must say what.
    virtual void pick_up() = 0;

    // Called once per frame while the world is drawn, after the enemies and
    // before the parts arrow. The base draws the kind's image centred on the
    // item. An override of a part must still let it claim the arrow.
    virtual void draw();

    // Called once per frame with the player's centre, before anything moves the
    // item. The base: the centre lies in the item's own cell. An override may
    // widen that (the big tank's cell above counts too), never call pick_up().
    virtual bool touches(float player_x, float player_y) const;

    float x, y;
    int kind;
};

class bombe_small : public item {
public:
    bombe_small(float centre_x, float centre_y) : item(small_tank_kind, centre_x, centre_y) {}
    void pick_up() override;
};

class bombe_big : public item {
public:
    bombe_big(float centre_x, float centre_y) : item(big_tank_kind, centre_x, centre_y) {}
    void pick_up() override;
    void draw() override;
    bool touches(float player_x, float player_y) const override;
};

class parts : public item {
public:
    parts(float centre_x, float centre_y, int picture) : item(part_kind, centre_x, centre_y), picture_index(picture) {}
    void pick_up() override;
    void draw() override;

    int picture_index;
};

void load_item_media();
void update_items();
