// torlune-artgen <art folder> <game folder>
// Draws every sprite sheet, the cave backgrounds and the icons from the
// readable sources in the art folder. Same sources, same bytes.
#include "caves.h"
#include "library.h"
#include "sheets.h"

#include <SDL.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <art folder> <game folder>\n", argv[0]);
        return 2;
    }
    const std::string art = argv[1], game = argv[2];
    try {
        art_library lib = load_library(art);
        auto recipes = load_recipes(art);
        for (const auto& recipe : recipes) save_png(draw_sheet(recipe, lib), game + "/" + recipe.path);
        auto moods = load_moods(art + "/caves.txt");
        // Backgrounds are painted at half size and doubled, like every sprite.
        for (const auto& mood : moods) save_png(scaled(draw_cave(mood, 640, 480), 2), game + "/" + mood.path);
        std::printf("artgen: %zu sheets, %zu cave backgrounds\n", recipes.size(), moods.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
