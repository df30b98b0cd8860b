#!/usr/bin/python3
"""Cuts the game's font down to the characters it draws (Debian's python3-fonttools).

The cut font is a derived program under the IPA Font License: it may not carry
the original's name, so its names become NAME; its copyright and licence
records stay. Hinting and layout tables stay, so it draws those characters
exactly as the whole font does (the tests compare them pixel for pixel).

usage: subset_font.py FULL_FONT CHARACTERS_FILE NAME OUTPUT
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Family, unique id, full name, PostScript name, typographic family.
RENAMED_RECORDS = {1, 3, 4, 6, 16, 21}
KEPT_RECORDS = ["*"]


def cut(full_font, characters, name, output):
    options = subset.Options()
    options.name_IDs = KEPT_RECORDS
    options.name_languages = ["*"]
    options.layout_features = ["*"]
    options.notdef_outline = True
    # The same input gives the same bytes: no build date in the head table.
    font = TTFont(full_font, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    for record in font["name"].names:
        if record.nameID in RENAMED_RECORDS:
            postscript = record.nameID == 6
            record.string = name.replace(" ", "") if postscript else name
    font.save(output)


def main(arguments):
    if len(arguments) != 4:
        sys.stderr.write(__doc__)
        return 2
    full_font, characters_file, name, output = arguments
    with open(characters_file, encoding="utf-8") as source:
        characters = source.read().replace("\n", "")
    cut(full_font, characters, name, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
