// torlune-screengen SOURCE_DIR GAME_DIR DOCS_DIR
// Paints the title, story, page, stage-select and ending pictures and the glyph sheet
// from the readable sources in SOURCE_DIR, then a contact sheet of every picture.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>

#include "screens.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR GAME_DIR DOCS_DIR\n", argv[0]);
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "screengen: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    try {
        studio s(argv[1], argv[2]);
        paint_title(s);
        paint_stage_select(s);
        paint_story(s);
        paint_prologue(s);
        paint_controls(s);
        paint_epilogue(s);
        paint_overlays(s);
        paint_ending(s);
        paint_glyph_sheet(s);
        std::printf("screengen: %d pictures written, %d figures drawn as stand-ins\n", s.written,
                    s.sprites.stand_ins());
        paint_contact_sheet(argv[2], argv[3], s.face);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screengen: %s\n", e.what());
        status = 1;
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return status;
}
