#!/usr/bin/python3
"""Replays in one browser engine: a run played in the page by keys (the cover
lifted, the story, the prologue, a pause) is taken from the page's "Save
replay" and verifies on Linux digest by digest (and under Wine when a
Windows game folder is given, its Wine prefix ready); a replay recorded on
Linux, opened with ?watch=URL,
plays in the page and verifies there; one from another version and one from
another site are refused in words.

Usage: replays.py ENGINE SITE_FOLDER LINUX_GAME_FOLDER WORK_FOLDER [WINDOWS_GAME_FOLDER]
"""
import base64
import os
import shutil
import subprocess
import sys

import browser
from browser import Server, check, say, wait_for
import engines

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.join(HERE, "..", "replays")

# The run so far, as "Save replay" downloads it (the same bytes, read where the button reads them).
RUN_SO_FAR = """const size = Module._torlune_replay_prepare(), at = Module._torlune_replay_data();
let text = '';
for (const byte of Module.HEAPU8.slice(at, at + size)) text += String.fromCharCode(byte);
return btoa(text);"""


def state(e):
    return e.run("return window.torlunePage ? window.torlunePage.state : ''")


def frames(e):
    return e.run("return Module._torlune_frame_count ? Module._torlune_frame_count() : 0")


def verify(runner, game, replay, what):
    result = subprocess.run([*runner, "--verify", replay], cwd=game, capture_output=True, text=True, timeout=300,
                            env={**os.environ, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
    said = (result.stdout + result.stderr).strip().replace("\r", "")
    check(result.returncode == 0 and "digests match" in said, f"{what}: {said[-300:]}")


def check_recorded_in_page(e, site, linux_game, work, windows_game):
    server = Server(site)
    try:
        e.open(server.url)
        check(wait_for(lambda: state(e) == "cover", 90), f"{e.name}: the cover")
        check(e.run("return !!document.getElementById('choose-replay')"), f"{e.name}: the cover offers a replay to watch")
        e.press("z")
        check(wait_for(lambda: state(e) == "playing", 5), f"{e.name}: a key lifts the cover")
        wait_for(lambda: frames(e) > 120, 10)
        for key, wait in (("z", 330), ("z", 40), ("ArrowRight", 20), ("x", 20), ("z", 40)):
            e.press(key)
            start = frames(e)
            wait_for(lambda: frames(e) > start + wait, 20)
        e.press("Escape")
        shown = wait_for(lambda: e.run("return document.getElementById('save-replay').classList.contains('shown')"), 5)
        check(shown, f"{e.name}: the paused screen offers \"Save replay\"")
        e.run("document.getElementById('save-replay').click(); return true")
        check(e.run("return window.torluneReplays.saved") == 1, f"{e.name}: \"Save replay\" makes its download")
        recorded = os.path.join(work, f"{e.name}-keys.torlune-replay")
        with open(recorded, "wb") as out:
            out.write(base64.b64decode(e.run(RUN_SO_FAR)))
        say(f"{e.name}: the page's run by keys is {os.path.getsize(recorded)} bytes")
        verify([os.path.join(linux_game, "torlune-replay")], linux_game, recorded,
               f"{e.name}: the run played in the page by keys verifies on Linux")
        if windows_game:
            verify(["wine", os.path.join(windows_game, "torlune-replay.exe")], windows_game, recorded,
                   f"{e.name}: the run played in the page by keys verifies under Wine")
        e.press("Escape")
    finally:
        server.stop()


def check_watched_in_page(e, site):
    for name in ("opening.torlune-replay", "other_version.torlune-replay"):
        shutil.copy(os.path.join(REPLAYS, name), os.path.join(site, name))
    server = Server(site)
    try:
        e.open(server.url + "?watch=opening.torlune-replay")
        check(wait_for(lambda: state(e) == "cover", 90), f"{e.name}: the cover, with a replay to watch")
        check(wait_for(lambda: e.run("return !!(window.torluneReplays && window.torluneReplays.watching)"), 20),
              f"{e.name}: ?watch= hands the replay to the game")
        e.press("z")
        report = wait_for(lambda: e.run("return UTF8ToString(Module._torlune_watch_report())"), 30)
        check("verified: 468 frames" in (report or ""),
              f"{e.name}: the replay recorded on Linux plays in the page and verifies there: {report}")
        check(wait_for(lambda: e.run("return Module._torlune_frame_count() > 60"), 10),
              f"{e.name}: the watched replay plays on")
        check(not e.run("return document.getElementById('save-replay').classList.contains('shown')"),
              f"{e.name}: no \"Save replay\" while watching")

        e.open(server.url + "?watch=other_version.torlune-replay")
        answer = wait_for(lambda: e.run("return window.torluneReplays ? window.torluneReplays.lastAnswer : null"), 90)
        check("recorded with TORLUNE 0.9.0; this is TORLUNE" in (answer or ""),
              f"{e.name}: another version's replay is refused in words: {answer}")
        e.open(server.url + "?watch=http://example.com/run.torlune-replay")
        answer = wait_for(lambda: e.run("return window.torluneReplays ? window.torluneReplays.lastAnswer : null"), 30)
        check("not on this site" in (answer or ""), f"{e.name}: another site's replay is refused in words: {answer}")
    finally:
        server.stop()


def main():
    args = sys.argv[1:]
    windows_game = args.pop() if len(args) == 5 else None
    sys.argv = [sys.argv[0], *args]
    given = engines.part_arguments(__doc__, engines.ENGINES, 3)
    if not given:
        return 2
    name, (site, linux_game, work) = given

    def checks(e):
        check_recorded_in_page(e, site, linux_game, work, windows_game)
        check_watched_in_page(e, site)
    return engines.run_part(f"replays in {name}", name, work, checks)


if __name__ == "__main__":
    sys.exit(main())
