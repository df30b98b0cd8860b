// torlune-glyphs FILE: writes every character the game may draw with its
// fonts, in UTF-8 (the text table's, the counters' digits, the pause panel's
// and the debug log's ASCII), for the build to cut the shipped font down to them.
#include <cstdio>
#include <fstream>
#include <string>

#include "kit/kit.h"
#include "program/pause_panel.h"
#include "services/text.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: torlune-glyphs FILE\n", stderr);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << drawn_characters() << kit::debug_text_characters();
    for (const pause_panel_line& line : pause_panel_lines()) out << line.text;
    out << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "torlune-glyphs: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
