#!/usr/bin/python3
"""Packs the game's media for the page in two downloads: what the title needs
(title.pack), fetched before the game starts, and everything else in the
order the game comes to need it (rest.pack), fetched while the title and the
story play, each gzipped whatever the host does. media.json lists both packs:
each pack's length and SHA-256 as it is sent, and its files, each with its
size and SHA-256 unpacked, which the page checks before it uses any of them.
(tools/web/seal_release.py then adds the game's own files and the release.)

    pack_media.py GAME_FOLDER OUT_FOLDER [--add SOURCE=DEST ...]

GAME_FOLDER holds media/ and fonts.jpg (the native build's game folder);
--add puts another file in the title pack under DEST (the font).
"""
import argparse
import fnmatch
import gzip
import hashlib
import json
import os
import sys

# What the first frame draws and plays, and what the game reads itself
# (the stage maps) rather than through its loading calls.
TITLE = ["fonts.jpg", "media/back/title.png", "media/back/title_font.png", "media/bgm/title.mp3",
         "media/stage/*"]

# The rest, in the order a player meets it: the story and the prologue, the
# stage select, the first stage, then the later stages, the spider and the endings.
REST_ORDER = ["media/op/story*", "media/pro/*", "media/op/control*", "media/back/stage*",
              "media/se/*", "media/player/*", "media/item/*", "media/bullet/*", "media/enemy/enemy*",
              "media/map/mapchip.png", "media/map/back1.png", "media/bgm/stage.mp3",
              "media/back/stageclear.png", "media/back/gameover.png", "media/bgm/gameover.mp3",
              "media/bgm/clear.mp3", "media/map/*", "media/enemy/*", "media/bgm/boss.mp3",
              "media/epi/*", "media/back/clear*", "media/bgm/epi.mp3"]


def game_files(folder):
    found = ["fonts.jpg"] if os.path.isfile(os.path.join(folder, "fonts.jpg")) else []
    for directory, _, names in os.walk(os.path.join(folder, "media")):
        for name in names:
            found.append(os.path.relpath(os.path.join(directory, name), folder).replace(os.sep, "/"))
    return sorted(found, key=natural)


def natural(path):
    """story2 before story10."""
    head = path.rstrip("0123456789.pngmp3wavcsv")
    digits = "".join(c for c in path[len(head):] if c.isdigit())
    return (head, int(digits) if digits else -1, path)


def take(patterns, files):
    taken = []
    for pattern in patterns:
        for path in files:
            if path not in taken and fnmatch.fnmatchcase(path, pattern):
                taken.append(path)
    return taken


def write_pack(name, entries, out_folder):
    """entries: (path in the game's file system, source file). The pack is
    gzipped (the page unpacks it), its listing counts the files unpacked."""
    listing, whole = [], bytearray()
    for path, source in entries:
        with open(source, "rb") as file:
            data = file.read()
        whole += data
        listing.append({"path": path, "size": len(data), "sha256": hashlib.sha256(data).hexdigest()})
    packed = gzip.compress(bytes(whole), 9, mtime=0)
    with open(os.path.join(out_folder, name), "wb") as pack:
        pack.write(packed)
    return {"file": name, "length": len(packed), "sha256": hashlib.sha256(packed).hexdigest(), "bytes": len(whole),
            "files": listing}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game_folder")
    parser.add_argument("out_folder")
    parser.add_argument("--add", action="append", default=[], metavar="SOURCE=DEST")
    options = parser.parse_args()

    files = game_files(options.game_folder)
    if not any(path.startswith("media/") for path in files):
        print(f"pack_media: no media in {options.game_folder}", file=sys.stderr)
        return 1
    first = take(TITLE, files)
    rest = take(REST_ORDER, [path for path in files if path not in first])
    rest += [path for path in files if path not in first and path not in rest]

    os.makedirs(options.out_folder, exist_ok=True)
    source = lambda path: os.path.join(options.game_folder, path)
    extras = [tuple(reversed(item.split("=", 1))) for item in options.add]
    packs = [write_pack("title.pack", [(p, source(p)) for p in first] + extras, options.out_folder),
             write_pack("rest.pack", [(p, source(p)) for p in rest], options.out_folder)]
    listing = {"packs": packs}
    with open(os.path.join(options.out_folder, "media.json"), "w") as out:
        json.dump(listing, out, indent=1)
        out.write("\n")
    for pack in packs:
        print(f"pack_media: {pack['file']}: {len(pack['files'])} files, {pack['bytes']} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
