#!/usr/bin/python3
"""Seals the page's folder as one release: media.json gains the game's script
and WebAssembly (each with its length and SHA-256, which the page checks) and
the release's name; sw.js, the service worker, gains that name and every
file of the release with its SHA-256, so that a browser that visited once
plays the whole game from its cache, and a changed file anywhere makes a new
release, fetched in the background (only the files that changed).

    seal_release.py SITE_FOLDER VERSION

Run it again after any change to the folder's files (the tests do).
"""
import hashlib
import json
import os
import sys

BEGIN, END = "// ---- the release: tools/web/seal_release.py writes it", "// ---- the release's end"
LEFT_OUT = {"sw.js", "media.json"}
# Served as the host likes (a host may put its own lines in a page): kept as it comes, not checked.
UNCHECKED = ["index.html"]


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def release_files(site):
    found = {}
    for directory, folders, names in os.walk(site):
        folders.sort()
        for name in sorted(names):
            path = os.path.relpath(os.path.join(directory, name), site).replace(os.sep, "/")
            if path not in LEFT_OUT:
                found[path] = digest(os.path.join(site, path))
    return found


def entry(site, name):
    path = os.path.join(site, name)
    return {"file": name, "bytes": os.path.getsize(path), "sha256": digest(path)}


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, version = sys.argv[1], sys.argv[2]
    listing_path, worker_path = os.path.join(site, "media.json"), os.path.join(site, "sw.js")
    with open(listing_path) as file:
        listing = json.load(file)
    listing.pop("release", None)
    listing["wasm"], listing["script"] = entry(site, "torlune.wasm"), entry(site, "torlune.js")
    files = release_files(site)
    whole = json.dumps([files, listing], sort_keys=True).encode()
    release = f"{version}-{hashlib.sha256(whole).hexdigest()[:12]}"
    listing["release"] = release
    with open(listing_path, "w") as out:
        json.dump(listing, out, indent=1)
        out.write("\n")
    files["media.json"] = digest(listing_path)
    with open(worker_path) as file:
        worker = file.read()
    if BEGIN not in worker or END not in worker:
        print(f"seal_release: {worker_path} has no place for the release", file=sys.stderr)
        return 1
    head, rest = worker.split(BEGIN, 1)
    tail = rest.split(END, 1)[1]
    sealed = (f"{BEGIN}\nconst release = {json.dumps(release)};\n"
              f"const files = {json.dumps(files, indent=1, sort_keys=True)};\n"
              f"const unchecked = {json.dumps(UNCHECKED)};\n{END}")
    with open(worker_path, "w") as out:
        out.write(head + sealed + tail)
    print(f"seal_release: release {release}, {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
