// The screen painters: each writes its pictures of the game's screens into the game folder.
#pragma once

#include <string>

#include "image.h"
#include "pixel_font.h"
#include "scenery.h"
#include "sources.h"
#include "sprites.h"
#include "text.h"

// Everything a painter needs: the readable sources, the font, the sprite sheets and where to write.
struct studio {
    std::string source_dir;
    std::string game_dir;
    palette colours;
    sources texts;
    pixel_font letters;
    pixel_font logo;
    typeface face;
    sprite_shelf sprites;
    int written = 0;

    studio(const std::string& source, const std::string& game);
    // Writes media/<name> under the game folder.
    // Also lists where the picture's lines of text went (text_list_path).
    void save(const image& picture, const std::string& name);
    std::string text_list_path() const;
};

// Composition helpers shared by the painters.
image art_canvas(rgba fill);
image to_screen(const image& art);
void panel(image& screen, int x, int y, int w, int h, rgba fill, rgba edge, rgba light);
void place_sprite(image& screen, const image& cell, int cx, int cy, int scale, bool mirror = false);
// A Japanese line with its short English line under it, centred on x.
void caption(studio& s, image& screen, const std::string& ja, const std::string& en, int x, int y, int ja_size = 22);

void paint_title(studio& s);
void paint_stage_select(studio& s);
void paint_story(studio& s);
void paint_prologue(studio& s);
void paint_controls(studio& s);
void paint_epilogue(studio& s);
void paint_overlays(studio& s);
void paint_ending(studio& s);
void paint_glyph_sheet(studio& s);
void paint_contact_sheet(const std::string& game_dir, const std::string& docs_dir, typeface& face);
