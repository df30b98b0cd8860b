// Crisp text at full resolution in the game's own Japanese font, found through fontconfig.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "image.h"

enum class align { left, centre, right };

struct text_style {
    int size = 20;
    rgba colour{255, 255, 255, 255};
    rgba outline{0, 0, 0, 0};  // alpha 0: no outline
    int outline_px = 2;
    align place = align::left;
};

// Where a line of text went: its ink's box in the picture and its colours, so the
// pictures' test can measure the contrast against what lies behind it.
struct text_mark {
    const image* target = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
    rgba ink, outline;
    int outline_px = 0;
    std::string text;
};

class typeface {
public:
    explicit typeface(const std::string& pattern);
    ~typeface();
    typeface(const typeface&) = delete;
    typeface& operator=(const typeface&) = delete;

    const std::string& file() const { return file_; }
    int width(const std::string& utf8, int size);
    // Draws with (x, y) as the top of the line and x placed by `style.place`.
    void draw(image& target, const std::string& utf8, int x, int y, const text_style& style);
    // The text alone on a transparent picture, for glyph cells.
    image render(const std::string& utf8, int size, rgba colour);
    // The lines drawn into `target` since it was last asked; forgets every other line.
    std::vector<text_mark> take_marks(const image* target);

private:
    std::vector<text_mark> marks_;
    TTF_Font* font(int size, int outline);
    std::string file_;
    std::map<std::pair<int, int>, TTF_Font*> open_;
};

std::string find_font_file(const std::string& pattern);
