/*
 * Gathers the game's pictures, fits each into a labelled cell and saves the grid as media.png in
 * the docs folder. paint_contact_sheet drives it: all_pictures finds and orders the files, the
 * sheet is sized from their count, and thumbnail fills each box. The game folder is only read, so
 * pictures must be written before this runs if the sheet is to show them.
 */
#include "screens.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int thumb_w = 160, thumb_h = 120, label_h = 18, columns = 10, margin = 8;

bool natural_less(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
            while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
            // Equal numbers fall through and the text after them decides: story2 and story10
            // compare 2 with 10, while a07 and a7 tie.
            long x = std::stol(a.substr(i, i2 - i)), y = std::stol(b.substr(j, j2 - j));
            if (x != y) return x < y;
            i = i2;
            j = j2;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // At least one string has run out here, so the one with less left sorts first: a before ab.
    return a.size() - i < b.size() - j;
}

std::vector<fs::path> all_pictures(const std::string& game_dir)
{
    std::vector<fs::path> found;
    if (fs::exists(fs::path(game_dir) / "media"))
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(game_dir) / "media"))
            if (entry.is_regular_file() && entry.path().extension() == ".png") found.push_back(entry.path());
    if (fs::exists(fs::path(game_dir) / "fonts.jpg")) found.push_back(fs::path(game_dir) / "fonts.jpg");
    // story2 before story10: numbers inside names sort by value.
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return natural_less(a.string(), b.string()); });
    return found;
}

// A picture shrunk to fit its box, keeping its proportions, over a checker so transparency shows.
image thumbnail(const image& picture)
{
    image box(thumb_w, thumb_h);
    for (int y = 0; y < thumb_h; ++y)
        for (int x = 0; x < thumb_w; ++x)
            box.at(x, y) = ((x / 8 + y / 8) % 2) ? rgba{58, 58, 70, 255} : rgba{42, 42, 52, 255};
    if (picture.empty()) return box;
    // Fits the width first, then the height if that is too tall. 640 x 48 becomes 160 x 12; 64 x
    // 64 would be 160 x 160, so it becomes 120 x 120, which also shows that small pictures are
    // enlarged.
    int w = thumb_w, h = picture.height * thumb_w / picture.width;
    if (h > thumb_h) {
        h = thumb_h;
        w = std::max(1, picture.width * thumb_h / picture.height);
    }
    // A very flat picture can round down to no rows, so one row is kept.
    image small(w, std::max(1, h));
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            small.at(x, y) = picture.at(x * picture.width / w, y * picture.height / small.height);
    draw(box, small, (thumb_w - w) / 2, (thumb_h - small.height) / 2);
    return box;
}

}  // namespace

void paint_contact_sheet(const std::string& game_dir, const std::string& docs_dir, typeface& face)
{
    std::vector<fs::path> pictures = all_pictures(game_dir);
    // Rounds up: 23 pictures give (23 + 9) / 10 = 3 rows. With none, the sheet below still has one
    // empty row.
    int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    int cell_w = thumb_w + margin, cell_h = thumb_h + label_h + margin;
    image sheet(margin + columns * cell_w, margin + std::max(1, rows) * cell_h, {16, 16, 22, 255});
    for (size_t i = 0; i < pictures.size(); ++i) {
        int x = margin + static_cast<int>(i % columns) * cell_w, y = margin + static_cast<int>(i / columns) * cell_h;
        // An unreadable picture loads as empty and leaves a bare checker above its label.
        draw(sheet, thumbnail(load_png(pictures[i].string())), x, y);
        std::string label = fs::relative(pictures[i], game_dir).generic_string();
        if (label.rfind("media/", 0) == 0) label = label.substr(6);
        face.draw(sheet, label, x + thumb_w / 2, y + thumb_h + 2,
                  {11, {220, 220, 220, 255}, {0, 0, 0, 0}, 0, align::centre});
    }
    fs::create_directories(docs_dir);
    std::string path = (fs::path(docs_dir) / "media.png").string();
    if (!save_png(sheet, path)) throw std::runtime_error("cannot write " + path);
    std::printf("screengen: contact sheet of %zu pictures in %s\n", pictures.size(), path.c_str());
}
