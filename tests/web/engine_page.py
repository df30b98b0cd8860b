#!/usr/bin/python3
"""The page in one browser engine (Firefox or WebKit; Chromium has browser.py),
each check as in Chromium: the loading bar then the cover; the title read back
from the canvas equals the Linux runner's pixel for pixel; the key that lifts
the cover never reaches the game; Z moves to the story; Esc pauses and goes
on; arrows, Space and Page Down never scroll the page; 60 game frames a second
of the page's clock; no error in the page's copy of its console; a browser
without WebAssembly gets a message in words. It prints the engine's figures:
its start, the page's first frame, the intervals between frames over the
title and the story.

Usage: engine_page.py ENGINE SITE_FOLDER LINUX_GAME_FOLDER WORK_FOLDER
"""
import os
import sys
import tempfile
import time

import browser
from browser import CANVAS_JS, WIDTH, HEIGHT, Linux, Server, check, differing_pixels, say, wait_for
import engines

FIGURES = """const p = window.torlunePage;
return {first: p.firstFrameMs, steps: p.steps, intervals: p.intervals, longest: p.longestIntervalMs,
        over33: p.intervalsOver33Ms, median: p.stepPercentile(0.5), top: p.stepPercentile(0.99),
        without: p.framesWithoutStep, iterations: p.iterations};"""


def state(e):
    return e.run("return window.torlunePage ? window.torlunePage.state : ''")


def frames(e):
    return e.run("return window.Module && Module._torlune_frame_count ? Module._torlune_frame_count() : -1")


def canvas(e):
    import base64
    frames_run, width, height, text = e.run(CANVAS_JS)
    assert (width, height) == (WIDTH, HEIGHT), (width, height)
    return frames_run - 1, base64.b64decode(text)


def errors(e):
    return [p for p in e.run("return window.torlunePage ? window.torlunePage.problems : []")
            if p.startswith("error")]


def figures_text(f):
    return (f"first frame {f['first']} ms after opening the page; {f['intervals']} intervals between stepping frames,"
            f" the longest {f['longest']:.1f} ms, {f['over33']} over 33 ms; CPU per game frame median {f['median']:.1f}"
            f" ms, 99th percentile {f['top']:.1f} ms; {f['without']} of {f['iterations']} animation frames without"
            " a step")


def check_page(e, site, linux, work):
    name = e.name
    # On a slower line first, where the loading bar can be seen filling.
    slow = Server(site, "--slow", "title.pack=1500000")
    try:
        opened = time.monotonic()
        e.open(slow.url)
        filling = wait_for(lambda: e.run(
            "return parseFloat(document.getElementById('filled').style.width) > 20 &&"
            " getComputedStyle(document.getElementById('bar')).visibility === 'visible'"), 30, 0.02)
        e.shot(os.path.join(work, f"{name}-loading.png"))
        covered = wait_for(lambda: state(e) in ("cover", "failed"), 90) and state(e) == "cover"
        check(filling and covered and e.run("return window.torlunePage.loadingPercent") == 100,
              f"{name}: the loading bar fills, then the cover shows ({time.monotonic() - opened:.1f} s)")
    finally:
        slow.stop()
    server = Server(site)
    try:
        e.open(server.url)
        check(wait_for(lambda: state(e) in ("cover", "failed"), 90) and state(e) == "cover",
              f"{name}: at the line's full speed, the cover")
        e.shot(os.path.join(work, f"{name}-cover.png"))

        frame, shown = canvas(e)
        title = linux.shot(frame, [], f"title-{frame}")
        check(shown == title, f"{name}: the title under the cover (frame {frame}) equals the Linux runner's pixel for"
              f" pixel ({differing_pixels(shown, title)} of {WIDTH * HEIGHT} pixels differ)")

        e.press("z")
        check(wait_for(lambda: state(e) == "playing", 5), f"{name}: a key lifts the cover")
        started = frames(e)
        wait_for(lambda: frames(e) > started + 60, 10)
        frame, shown = canvas(e)
        same, differing, apart = browser.same_but_blended_text(shown, linux.shot(frame, [], f"title-{frame}"))
        check(same, f"{name}: the key that lifted the cover did not reach the game:"
              f" frame {frame} is the Linux title's ({differing} pixels differ, by at most {apart} in a channel)")
        e.shot(os.path.join(work, f"{name}-title.png"))
        title_figures = e.run(FIGURES)

        before = frames(e)
        e.press("z")
        after = frames(e)
        wait_for(lambda: frames(e) > after + 90, 10)
        frame, shown = canvas(e)
        matched = None
        for at in range(max(1, before - 3), after + 3):
            if shown == linux.shot(frame, [f"{at}", "6 Z"], f"story-{at}-{frame}"):
                matched = at
                break
        check(matched is not None, f"{name}: Z moves to the story: frame {frame} equals the Linux runner's with Z"
              f" pressed at frame {matched} (tried {before - 3}..{after + 2})")
        e.shot(os.path.join(work, f"{name}-story.png"))

        e.press("Escape")
        stood, paused, edge = browser.stands_under_panel(lambda: frames(e), lambda: canvas(e))
        check(paused, f"{name}: Esc pauses at frame {stood} under the pause panel (edge {edge})")
        e.shot(os.path.join(work, f"{name}-paused.png"))
        e.press("Escape")
        check(wait_for(lambda: frames(e) > stood + 30, 3), f"{name}: Esc goes on")

        check_no_scrolling(e)
        measured = browser.rate(e.run)
        check(abs(measured - 60) <= 2, f"{name}: the game gains {measured:.1f} frames a second of the page's clock")
        found = errors(e)
        check(not found, f"{name}: no error in the page's copy of its console ({found[:3]})")
        story_figures = e.run(FIGURES)
        say(f"{name} figures over the title: {figures_text(title_figures)}")
        say(f"{name} figures over the title and the story: {figures_text(story_figures)}")
    finally:
        server.stop()


def check_no_scrolling(e):
    # A page taller than the window: a key the page let through would scroll it. The
    # first arrow is given a moment, as an engine may scroll only on its next frame.
    e.run("document.documentElement.style.overflow = document.body.style.overflow = 'auto';"
          "document.body.style.height = '5000px'; window.scrollTo(0, 40);")
    can_scroll = e.run("return window.scrollY") == 40
    e.run("window.scrollTo(0, 0)")
    for key in ("ArrowDown", "ArrowUp", "ArrowRight", "Space", "PageDown", "ArrowDown"):
        e.press(key, 0.05)
        time.sleep(0.1)
    time.sleep(0.4)
    scrolled = e.run("return window.scrollY")
    e.run("document.documentElement.style.overflow = document.body.style.overflow = '';"
          "document.body.style.height = ''")
    check(can_scroll and scrolled == 0, f"{e.name}: arrows, Space and Page Down never scroll the page"
          f" (scrollY {scrolled})")


def check_without_webassembly(e, site, work):
    with tempfile.NamedTemporaryFile("w", suffix=".js", dir=work, delete=False) as hook:
        hook.write("delete window.WebAssembly;\n")
    server = Server(site, "--inject", hook.name)
    try:
        e.open(server.url)
        words = wait_for(lambda: e.run(
            "const f = document.getElementById('failure');"
            "return f.classList.contains('shown') && getComputedStyle(f).display !== 'none' ? f.textContent : ''"), 30)
        e.shot(os.path.join(work, f"{e.name}-failure.png"))
        check("webassembly" in (words or "").lower(), f"{e.name}: without WebAssembly the page says so ({words!r})")
    finally:
        server.stop()
        os.remove(hook.name)


def main():
    given = engines.part_arguments(__doc__, ("firefox", "webkit"), 3)
    if not given:
        return 2
    name, (site, linux_game, work) = given
    linux = Linux(linux_game, work)

    def checks(e):
        check_page(e, site, linux, work)
        check_without_webassembly(e, site, work)
    return engines.run_part(name, name, work, checks)


if __name__ == "__main__":
    sys.exit(main())
