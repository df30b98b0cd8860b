// The sprite sheets painted by the art generator, reused so the screens show the real figures.
#pragma once

#include <map>
#include <string>

#include "image.h"

class sprite_shelf {
public:
    explicit sprite_shelf(std::string game_dir);
    // One cell of a sheet under the game folder ("media/enemy/enemy0.png"), cells numbered row by row.
    image cell(const std::string& file, int index, int cell_w, int cell_h);
    image whole(const std::string& file, int fallback_w, int fallback_h);
    int stand_ins() const { return stand_ins_; }

private:
    const image& sheet(const std::string& file);
    std::string game_dir_;
    std::map<std::string, image> sheets_;
    int stand_ins_ = 0;
};

// A plain figure in the same spirit, used while a sheet is not there yet.
image stand_in(const std::string& file, int index, int w, int h);
