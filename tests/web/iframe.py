#!/usr/bin/python3
"""The page inside a game site's frame: the unpacked page served from a
sub-folder (/games/torlune/) on one port, and a site's page on another origin
(localhost and another port) that embeds it in an 800 x 600 iframe, once with
allow="fullscreen" and once without. Checks: the page loads from the
sub-folder (its URLs are all relative); before a click, keys go to the site
(whose page an arrow scrolls, which shows the keys would scroll it); a click
on the frame lifts the cover and gives the game the keys; arrows, Space and
Page Down then scroll neither the frame nor the site; Esc pauses and goes on;
the fullscreen button fills the screen when the frame allows it and is not
there when it does not.

Usage: iframe.py ENGINE SITE_FOLDER WORK_FOLDER
"""
import os
import sys
import time

import browser
from browser import Server, check, say, wait_for
import engines

HOOKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page_hooks.js")
SUB_FOLDER = "games/torlune"
FRAME_WIDTH, FRAME_HEIGHT = 800, 600

SITE_PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title>A game site</title></head>
<body style="margin: 0; font: 16px sans-serif">
<p style="margin: 20px">Games &gt; TORLUNE</p>
<iframe id="game" src="{url}" width="{width}" height="{height}" {allow} style="border: 0; margin: 0 20px"></iframe>
<div style="height: 4000px">The site's comments</div>
</body></html>
"""


TALLER = """document.documentElement.style.overflow = document.body.style.overflow = 'auto';
document.body.style.height = '5000px'; window.scrollTo(0, 0);"""
AS_IT_WAS = """document.documentElement.style.overflow = document.body.style.overflow = '';
document.body.style.height = ''; window.scrollTo(0, 0);"""


def frame_run(e, script):
    return e.run(script, in_frame=True)


def frame_state(e):
    return frame_run(e, "return window.torlunePage ? window.torlunePage.state : ''")


def frame_frames(e):
    return frame_run(e, "return window.Module && Module._torlune_frame_count ? Module._torlune_frame_count() : -1")


def check_embedded(e, game_url, work, allowed):
    name, how = e.name, "with allow=\"fullscreen\"" if allowed else "without allow=\"fullscreen\""
    folder = os.path.join(work, "site-allowed" if allowed else "site-not-allowed")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "index.html"), "w") as out:
        out.write(SITE_PAGE.format(url=game_url, width=FRAME_WIDTH, height=FRAME_HEIGHT,
                                   allow='allow="fullscreen"' if allowed else ""))
    site = Server(folder, measures=False)
    try:
        # Another origin: another host name as well as another port.
        e.open(site.url.replace("127.0.0.1", "localhost"))
        covered = wait_for(lambda: frame_state(e) in ("cover", "failed"), 90) and frame_state(e) == "cover"
        check(covered, f"{name}, {how}: the page loads in the site's frame from /{SUB_FOLDER}/"
              f" ({frame_state(e) or 'nothing'}; {frame_run(e, 'return window.torlunePage.failure')!r})")
        if not covered:
            return
        # Before a click the keys are the site's, and an arrow scrolls its page.
        e.press("ArrowDown")
        scrolls = wait_for(lambda: e.run("return window.scrollY") > 0, 2)
        time.sleep(0.6)  # the browser's smooth scroll ends before the page is put back
        e.run("window.scrollTo({top: 0, behavior: 'instant'})")
        wait_for(lambda: e.run("return window.scrollY") == 0, 2)
        box = e.run("const r = document.getElementById('game').getBoundingClientRect(); return [r.x, r.y];")
        e.click(int(box[0] + FRAME_WIDTH / 2), int(box[1] + FRAME_HEIGHT / 2))
        check(wait_for(lambda: frame_state(e) == "playing", 5), f"{name}, {how}: a click on the frame lifts the cover")
        if e.window_unfocused and e.run("return document.activeElement.tagName") != "IFRAME":
            say(f"{name}: its window never holds the focus here, so the click moved none into the frame:"
                " the test focuses the frame as the click would have")
            e.run("document.getElementById('game').focus()")
        started = frame_frames(e)
        wait_for(lambda: frame_frames(e) > started + 30, 5)
        e.down("ArrowRight")
        time.sleep(0.3)
        held = frame_run(e, "return window.torluneInputSample()")
        e.up("ArrowRight")
        check("keys 205 |" in held, f"{name}, {how}: after the click the game has the keys ({held!r})")
        for key in ("ArrowDown", "ArrowUp", "Space", "PageDown", "ArrowDown"):
            e.press(key, 0.05)
            time.sleep(0.1)
        time.sleep(0.4)
        scrolled = e.run("return window.scrollY"), frame_run(e, "return window.scrollY")
        # Chromium lets no key scroll from a frame that cannot scroll into the site's page: the
        # frame's page is made taller than the frame for a while, so a key let through scrolls it.
        frame_run(e, TALLER)
        for key in ("ArrowDown", "Space", "PageDown"):
            e.press(key, 0.05)
            time.sleep(0.1)
        time.sleep(0.4)
        taller = e.run("return window.scrollY"), frame_run(e, "return window.scrollY")
        frame_run(e, AS_IT_WAS)
        check(scrolls and scrolled == taller == (0, 0), f"{name}, {how}: arrows, Space and Page Down scroll neither"
              f" the site nor the frame (site and frame scrolled {scrolled}, and {taller} with the frame's page"
              f" taller than the frame; before the click an arrow scrolled the site: {bool(scrolls)})")

        e.press("Escape")
        time.sleep(0.3)
        stood = frame_frames(e)
        time.sleep(0.7)
        paused = frame_frames(e) == stood
        e.press("Escape")
        check(paused and wait_for(lambda: frame_frames(e) > stood + 20, 3),
              f"{name}, {how}: Esc pauses at frame {stood} and goes on")

        shown = frame_run(e, "const b = document.getElementById('fullscreen');"
                             "return !b.hidden && getComputedStyle(b).display !== 'none'")
        if allowed:
            button = frame_run(e, "const r = document.getElementById('fullscreen').getBoundingClientRect();"
                                  "return [r.x + r.width / 2, r.y + r.height / 2];")
            e.click(int(box[0] + button[0]), int(box[1] + button[1]))
            full = wait_for(lambda: frame_run(e, "return !!document.fullscreenElement"), 3)
            e.shot(os.path.join(work, f"{name}-frame-fullscreen.png"))
            if full:
                frame_run(e, "document.exitFullscreen()")
            if e.window_unfocused:
                # Refused, as to any page here: the page says why in its console and plays on.
                refused = wait_for(lambda: any("no fullscreen" in p for p in frame_run(
                    e, "return window.torlunePage.problems")), 3)
                going = frame_frames(e)
                check(shown and not full and refused and wait_for(lambda: frame_frames(e) > going + 20, 3),
                      f"{name}, {how}: the fullscreen button shows; the browser refuses fullscreen to its window"
                      " without focus, and the page notes it and plays on")
                say(f"{name}: not tested: the fullscreen button filling the screen (headless {name} refuses"
                    " fullscreen to every page, its window never holding the focus)")
            else:
                check(shown and full, f"{name}, {how}: the fullscreen button shows and fills the screen")
        else:
            e.shot(os.path.join(work, f"{name}-frame.png"))
            check(not shown, f"{name}, {how}: the fullscreen button, which could not work, is not there")
        problems = [p for p in frame_run(e, "return window.torlunePage.problems") if p.startswith("error")]
        check(not problems, f"{name}, {how}: no error in the page's copy of its console ({problems[:3]})")
    finally:
        site.stop()


def main():
    given = engines.part_arguments(__doc__, engines.ENGINES, 2)
    if not given:
        return 2
    name, (site, work) = given
    game = Server(site, "--under", SUB_FOLDER, "--inject", HOOKS)

    def checks(e):
        check_embedded(e, game.url, work, allowed=True)
        check_embedded(e, game.url, work, allowed=False)
    try:
        return engines.run_part(f"{name} in a frame", name, work, checks)
    finally:
        game.stop()


if __name__ == "__main__":
    sys.exit(main())
