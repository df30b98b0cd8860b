// Air tanks and ship parts lying in the stage.
#pragma once

#include <memory>

#include "world/view.h"

struct item_kind {
    const char* name;
    float width, height;
    int image;
};

extern item_kind item_kinds[3];
extern int air_image;
extern int parts_images[31];
extern int arrow_image;
extern point2 parts_target;
extern int parts_collected;

class item {
public:
    item(int kind, float x, float y);
    virtual ~item();
    item(const item&) = delete;
    item& operator=(const item&) = delete;

    virtual void pick_up() = 0;
    virtual void draw();
    virtual bool touches(float player_x, float player_y) const;

    float x, y;
    int kind;
};

class bombe_small : public item {
public:
    bombe_small(float x, float y) : item(0, x, y) {}
    void pick_up() override;
};

class bombe_big : public item {
public:
    bombe_big(float x, float y) : item(1, x, y) {}
    void pick_up() override;
    void draw() override;
    bool touches(float player_x, float player_y) const override;
};

class parts : public item {
public:
    parts(float x, float y, int picture_index) : item(2, x, y), picture_index(picture_index) {}
    void pick_up() override;
    void draw() override;

    int picture_index;
};

void load_item_media();
void update_items();
