#!/usr/bin/python3
"""A pad in the page: a virtual pad with the browser's standard mapping
(tests/web/page_hooks.js) takes the place of the browser's pads, connected
before the game starts, and plays: east moves the title on and turns the
pages, the d-pad moves the stage select's cursor, the stick runs, south
rises, west dives, east shoots, Start pauses and Start goes on. Every frame's
input the game read in the page (the kit's input sample) is checked against
what the desktop makes of the same pad (south button 2, east 3, west 1, Start
7, the stick's full throw 1000, the d-pad's hat), and then given to the Linux
runner as a script: its picture of the last frame must be the page's. Then a
pad that goes away mid-game leaves nothing held, and a pad connected after the
game started works.

Usage: pad.py ENGINE SITE_FOLDER LINUX_GAME_FOLDER WORK_FOLDER
"""
import base64
import os
import re
import sys
import tempfile
import time

import browser
import replays
from browser import Linux, Server, check, wait_for
import engines
from engine_page import canvas, errors, frames, state

HOOKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page_hooks.js")
SOUTH, EAST, WEST, START, DPAD_UP, DPAD_DOWN = 0, 1, 2, 9, 12, 13

# What the desktop's pad record holds for each control (kit/input/joypad.cpp).
EXPECTED = {"south": "buttons 2 |", "east": "buttons 3 |", "west": "buttons 1 |",
            "stick left": "x -1000 y 0", "stick right": "x 1000 y 0", "d-pad down": "pov 18000",
            "d-pad up": "pov 0"}


def options_file(work, pad_at_load):
    with tempfile.NamedTemporaryFile("w", suffix=".js", dir=work, delete=False) as out:
        out.write(f"window.torluneHookOptions = {{padAtLoad: {'true' if pad_at_load else 'false'}}};\n")
    return out.name


def sample(e):
    return e.run("return window.torluneInputSample()")


def hold_button(e, button, seconds=0.15):
    e.run(f"torlunePad.button({button}, true)")
    time.sleep(seconds)
    seen = sample(e)
    e.run(f"torlunePad.button({button}, false)")
    return seen


def hold_axis(e, value, seconds=0.4):
    e.run(f"torlunePad.axis(0, {value})")
    time.sleep(seconds)
    seen = sample(e)
    e.run("torlunePad.axis(0, 0)")
    return seen


def wait_frames(e, count, seconds=10):
    start = frames(e)
    wait_for(lambda: frames(e) >= start + count, seconds)


def script_from_log(log):
    """The runner's script for the logged frames: one line a frame, the game's
    frame n read what was logged with n + 1 frames run. Frames an animation
    frame stepped twice in take the input logged after them."""
    lines, gaps, expected = [], 0, 1
    for count, text in log:
        if count < expected:
            continue
        words = []
        keys, buttons, stick, hat = re.match(r"keys(.*)\| buttons(.*)\| x (-?\d+) y -?\d+ \| pov (-?\d+)", text).groups()
        words += [f"KEY={k}" for k in keys.split()]
        words += [f"PAD{b}" for b in buttons.split()]
        if int(stick):
            words.append(f"STICK={stick}")
        if int(hat) >= 0:
            words.append(f"HAT={hat}")
        gaps += count - expected
        lines.append(f"{count - expected + 1} {' '.join(words)}".strip())
        expected = count + 1
    return lines, gaps


def check_pad_play(e, site, linux, work):
    name = e.name
    server = Server(site, "--inject", options_file(work, True), "--inject", HOOKS)
    try:
        e.open(server.url)
        covered = wait_for(lambda: state(e) in ("cover", "failed"), 90) and state(e) == "cover"
        check(covered and e.run("return navigator.getGamepads()[0].connected"),
              f"{name}: a virtual standard pad is connected before the game starts")
        # The cover is lifted by a click: no key is down for the whole run.
        e.click(500, 400)
        if not check(wait_for(lambda: state(e) == "playing", 5), f"{name}: a click lifts the cover"):
            return
        wait_frames(e, 30)

        seen = {}
        seen["east"] = hold_button(e, EAST)
        story = frames(e)
        wait_frames(e, 320, 15)
        for _ in range(8):  # the prologue's four pages and the controls' four
            hold_button(e, EAST, 0.1)
            wait_frames(e, 12)
        # The stage select's cursor: up to the first stage, down to the parts count, up again.
        seen["d-pad up"] = hold_button(e, DPAD_UP)
        wait_frames(e, 6)
        seen["d-pad down"] = hold_button(e, DPAD_DOWN)
        wait_frames(e, 6)
        hold_button(e, DPAD_UP)
        wait_frames(e, 6)
        hold_button(e, EAST, 0.1)
        wait_frames(e, 90)
        seen["stick left"] = hold_axis(e, -1)
        seen["stick right"] = hold_axis(e, 1)
        seen["south"] = hold_button(e, SOUTH, 0.3)
        seen["west"] = hold_button(e, WEST, 0.3)
        hold_button(e, EAST, 0.1)
        wait_frames(e, 20)
        for control, expected in EXPECTED.items():
            check(expected in seen[control], f"{name}: the pad's {control} reaches the game as on the desktop"
                  f" ({seen[control]!r}, wanted {expected!r})")
        check(story > 0 and frames(e) > story + 400, f"{name}: east moved the title on, turned the pages and"
              f" started a stage (frame {frames(e)})")

        # Start pauses, Start goes on, and the Start that resumed never reaches the game.
        hold_button(e, START, 0.1)
        stood, paused, _ = browser.stands_under_panel(lambda: frames(e), lambda: canvas(e), settle=0.4, watch=0.8)
        check(paused, f"{name}: Start pauses at frame {stood} under the pause panel")
        e.run(f"torlunePad.button({START}, true)")
        resumed = wait_for(lambda: frames(e) > stood + 20, 3)
        held = sample(e)
        e.run(f"torlunePad.button({START}, false)")
        check(resumed and "buttons |" in held, f"{name}: Start goes on, and the game never sees that Start ({held!r})")
        wait_frames(e, 30)

        # The page's frames, one by one, on the desktop: the same input, the same picture.
        e.run("window.torluneInputLog.length = Math.min(window.torluneInputLog.length, 20000)")
        frame, shown = canvas(e)
        log = [entry for entry in e.run("return window.torluneInputLog") if entry[0] <= frame + 1]
        lines, gaps = script_from_log(log)
        with open(os.path.join(work, f"{name}-pad-script.txt"), "w") as out:
            out.write("\n".join(lines) + "\n")
        desktop = linux.shot(frame, lines, f"{name}-pad-{frame}")
        same, differing, apart = browser.same_but_blended_text(shown, desktop)
        check(log and log[-1][0] == frame + 1 and same,
              f"{name}: the page's input of every frame, played by the Linux runner, gives the page's picture of"
              f" frame {frame} ({differing} pixels differ, by at most {apart}; {gaps} frames stepped twice in one"
              " animation frame)")
        e.shot(os.path.join(work, f"{name}-pad-play.png"))
        # The same run as the page's "Save replay" gives it verifies on Linux.
        recorded = os.path.join(work, f"{name}-pad.torlune-replay")
        with open(recorded, "wb") as out:
            out.write(base64.b64decode(e.run(replays.RUN_SO_FAR)))
        replays.verify([os.path.join(linux.game, "torlune-replay")], linux.game, recorded,
                       f"{name}: the run played in the page by a pad verifies on Linux")

        # A pad pulled out while south is down: nothing stays held, the game goes on.
        e.run(f"torlunePad.button({SOUTH}, true)")
        time.sleep(0.2)
        before = sample(e)
        e.run("torlunePad.disconnect()")
        time.sleep(0.3)
        after = sample(e)
        going = frames(e)
        time.sleep(0.5)
        check("buttons 2 |" in before and "buttons |" in after and frames(e) > going + 20,
              f"{name}: a pad that goes away mid-game leaves nothing held ({before!r}, then {after!r})")
        found = errors(e)
        check(not found, f"{name}: no error in the page's copy of its console ({found[:3]})")
    finally:
        server.stop()


def check_pad_connected_later(e, site, work):
    name = e.name
    server = Server(site, "--inject", options_file(work, False), "--inject", HOOKS)
    try:
        e.open(server.url)
        wait_for(lambda: state(e) == "cover", 90)
        e.press("x")
        wait_for(lambda: state(e) == "playing", 5)
        wait_frames(e, 60)
        e.run("torlunePad.connect()")
        wait_frames(e, 10)
        seen = hold_button(e, EAST)
        before = frames(e)
        wait_frames(e, 30)
        _, shown = canvas(e)
        # The story's first picture has no title text: the title's orange line is gone.
        check("buttons 3 |" in seen and frames(e) > before, f"{name}: a pad connected after the game started"
              f" works: east reaches the game ({seen!r})")
    finally:
        server.stop()


def main():
    given = engines.part_arguments(__doc__, engines.ENGINES, 3)
    if not given:
        return 2
    name, (site, linux_game, work) = given
    linux = Linux(linux_game, work)

    def checks(e):
        check_pad_play(e, site, linux, work)
        check_pad_connected_later(e, site, work)
    return engines.run_part(f"pad in {name}", name, work, checks)


if __name__ == "__main__":
    sys.exit(main())
