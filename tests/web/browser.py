#!/usr/bin/python3
"""The page in a real browser: Debian's chromium, headless, driven through
chromium-driver, loading the unpacked web zip from a static server on
127.0.0.1 (tools/web/serve.py, which compresses as a host would).

Checks, in order: the loading bar then the cover; the title read back from the
canvas equals the Linux runner's title pixel for pixel; the key that lifts the
cover never reaches the game; Z moves to the story; Esc pauses and Esc goes on;
arrow keys, Space and Page Down never scroll the page; the page stores
nothing; 300 frames with no error in the console; the game's frame counter
gains 60 a second of the page's clock (within 2) with the browser's own
animation frames and with animation frames forced to 120 a second; a hidden
tab pauses the game and it does not race when it comes back; the download
figures (at most 3 MB before the first frame, 9 MB in all); a scene whose
media have not arrived waits under the loading bar and goes on once they
have; with WebGL turned off the game still plays, as it draws on a 2D
canvas; and a missing media file, a browser without WebAssembly and one whose
canvas cannot draw each get a message in words.

With a runner built for the page, a recorded replay's script and its checks,
and the runner's arguments for it, the page also plays that replay to its end
(the runner in the game's place, paced by the page) and must end in the
recorded state; it prints the page's frame figures over the whole of it.

Usage: browser.py SITE_FOLDER LINUX_GAME_FOLDER WORK_FOLDER
                  [PAGE_RUNNER_FOLDER SCRIPT EXPECT "RUNNER ARGUMENTS"]
"""
import base64
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, "..", "..", "tools", "web", "serve.py")
MEASURES = os.path.join(HERE, "page_measures.js")
SEAL = os.path.join(HERE, "..", "..", "tools", "web", "seal_release.py")
WIDTH, HEIGHT = 640, 480
MB = 1000 * 1000

failures = []


def say(text):
    print("test-web: " + text, flush=True)


def check(ok, text):
    if ok:
        say("ok: " + text)
    else:
        say("FAILED: " + text)
        failures.append(text)
    return ok


def wait_for(condition, seconds, step=0.05):
    """Polls until condition() is true or the time is up; returns its last value."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


# ---- pictures --------------------------------------------------------------------
def read_png(path):
    """RGB rows of an 8-bit PNG without interlacing (what the game's runner writes)."""
    with open(path, "rb") as file:
        data = file.read()
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and interlace == 0 and colour in (2, 6), header
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    pixels = bytearray()
    for row in rows:
        for x in range(width):
            pixels += row[x * channels:x * channels + 3]
    return width, height, bytes(pixels)


def differing_pixels(a, b):
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def largest_channel_difference(a, b):
    return max((abs(x - y) for x, y in zip(a, b)), default=0)


def same_but_blended_text(shown, expected):
    """Whether the page's picture is the desktop's, with the pixels that differ and by how much.
    Where lines of text blend soft edges over a picture, SDL's blending in wasm
    rounds a channel one or two apart from the desktop's (about 1,200 of the
    title's pixels); anything else is another picture."""
    apart, differing = largest_channel_difference(shown, expected), differing_pixels(shown, expected)
    return apart <= 2 and differing < 3000, differing, apart


class Linux:
    """The Linux headless runner, for the pictures the page must equal."""

    def __init__(self, game, work):
        self.game, self.work = game, work

    def shot(self, frame, script_lines, name):
        script = os.path.join(self.work, name + ".txt")
        with open(script, "w") as out:
            out.write("".join(line + "\n" for line in script_lines) + f"{frame + 2}\n")
        picture = os.path.join(self.work, name + ".png")
        subprocess.run([os.path.join(self.game, "torlune-replay"), "--input", script, "--frames", str(frame + 1),
                        "--shot", f"{frame}:{picture}"], cwd=self.game, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        return read_png(picture)[2]


# ---- the browser ---------------------------------------------------------------------
class Server:
    """The static server; the game's page it serves carries the tests' measures."""

    def __init__(self, folder, *options, measures=True):
        if measures:
            options = ("--inject", MEASURES, *options)
        self.process = subprocess.Popen([sys.executable, SERVE, folder, *options], stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            raise RuntimeError("the static server did not start")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def browser(work, *flags):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic",
                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1000,800", "--autoplay-policy=user-gesture-required",
                 f"--user-data-dir={profile}", *flags]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(60)
    return driver


def page(driver, name):
    return driver.execute_script(f"return window.torlunePage && window.torlunePage.{name}")


def frames(driver):
    return driver.execute_script("return Module._torlune_frame_count ? Module._torlune_frame_count() : -1")


# The read holds the page still for a while; the page leaves that interval out of its measures.
CANVAS_JS = """
window.torlunePage.readByTest = true;
const source = document.getElementById('canvas');
const copy = document.createElement('canvas');
copy.width = source.width; copy.height = source.height;
const context = copy.getContext('2d');
context.drawImage(source, 0, 0);
const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
const frame = Module._torlune_frame_count();
let text = '';
for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
return [frame, copy.width, copy.height, btoa(text)];
"""


def canvas(driver):
    """The canvas's picture as RGB and the game frame it shows, counted from 0
    as the runner's --shot counts (after n frames run, frame n - 1 shows)."""
    frames_run, width, height, text = driver.execute_script(CANVAS_JS)
    assert (width, height) == (WIDTH, HEIGHT), (width, height)
    return frames_run - 1, base64.b64decode(text)


def press(driver, key, hold=0.1):
    ActionChains(driver).key_down(key).pause(hold).key_up(key).perform()


def console_errors(driver):
    return [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


def rate(run, seconds=3.0):
    """Game frames a second of the page's own clock, over `seconds`; `run` runs a script in the page."""
    start = run("return [Module._torlune_frame_count(), performance.now()]")
    time.sleep(seconds)
    end = run("return [Module._torlune_frame_count(), performance.now()]")
    return (end[0] - start[0]) * 1000.0 / (end[1] - start[1])


def step_figures(driver):
    """The page's time per stepping animation frame, to its tenth of a ms, over the whole visit."""
    median, top = driver.execute_script(
        "return [0.5, 0.99].map((share) => window.torlunePage.stepPercentile(share))")
    return (f"CPU per game frame median {median:.1f} ms, 99th percentile {top:.1f} ms"
            f" over {page(driver, 'steps')} frames")


def screenshot(driver, work, name):
    path = os.path.join(work, name + ".png")
    driver.save_screenshot(path)
    return path


# ---- the checks --------------------------------------------------------------------------
def open_to_cover(driver, url, work, shot_name=None):
    driver.get(url)
    bar_shown = True
    if shot_name:
        wait_for(lambda: driver.execute_script(
            "return parseFloat(document.getElementById('filled').style.width) > 20"), 30, 0.01)
        bar_shown = driver.execute_script(
            "return getComputedStyle(document.getElementById('bar')).visibility === 'visible'")
        screenshot(driver, work, shot_name)
    covered = wait_for(lambda: page(driver, "state") in ("cover", "failed"), 90) and page(driver, "state") == "cover"
    # The bar the page drew while it loaded: seen filling, it reached the end before the cover.
    return bar_shown and covered and page(driver, "loadingPercent") == 100


def check_title_and_start(driver, linux, work):
    frame, shown = canvas(driver)
    title = linux.shot(frame, [], f"title-{frame}")
    check(shown == title, f"the title on the canvas (frame {frame}) equals the Linux runner's pixel for pixel"
          f" ({differing_pixels(shown, title)} of {WIDTH * HEIGHT} pixels differ)")
    screenshot(driver, work, "cover")
    # A canvas that holds a WebGL context gives no 2D one.
    check(driver.execute_script("return document.getElementById('canvas').getContext('2d') !== null"),
          "the game draws on the canvas in 2D, not through WebGL")
    # The key that lifts the cover is Z, which on the title would start the story.
    press(driver, "z")
    check(wait_for(lambda: page(driver, "state") == "playing", 5), "a key lifts the cover and starts the game")
    started = frames(driver)
    wait_for(lambda: frames(driver) > started + 60, 10)
    frame, shown = canvas(driver)
    same, differing, apart = same_but_blended_text(shown, linux.shot(frame, [], f"title-{frame}"))
    check(same, f"the key that lifted the cover did not reach the game: frame {frame} is the Linux title's"
          f" ({differing} pixels differ, by at most {apart} in a channel)")
    screenshot(driver, work, "title")


def check_story(driver, linux, work):
    before = frames(driver)
    press(driver, "z")
    after = frames(driver)
    wait_for(lambda: frames(driver) > after + 90, 10)
    frame, shown = canvas(driver)
    # Z went down in one of the frames around the press; the Linux runner presses it there.
    matched = None
    for at in range(max(1, before - 3), after + 3):
        script = [f"{at}", "6 Z"]
        if shown == linux.shot(frame, script, f"story-{at}-{frame}"):
            matched = at
            break
    check(matched is not None, f"Z moves to the story: frame {frame} equals the Linux runner's with Z pressed at"
          f" frame {matched} (tried {before - 3}..{after + 2})")
    screenshot(driver, work, "story")


PANEL_EDGE = (141, 185)  # on the pause panel's pale border
PANEL_EDGE_COLOUR = (0xb8, 0xe2, 0xef)


def pixel(picture, x, y):
    return tuple(picture[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3])


def stands_under_panel(frames, canvas, settle=0.3, watch=1.0):
    """Once a pause was asked for: the frame the game stood at, whether it
    stayed there for `watch` seconds, and the pause panel's edge colour."""
    time.sleep(settle)
    stood = frames()
    time.sleep(watch)
    _, shown = canvas()
    edge = pixel(shown, *PANEL_EDGE)
    return stood, frames() == stood and edge == PANEL_EDGE_COLOUR, edge


def check_pause(driver, work):
    press(driver, Keys.ESCAPE)
    stood, paused, edge = stands_under_panel(lambda: frames(driver), lambda: canvas(driver))
    check(paused, f"Esc pauses: the game stands at frame {stood} under the pause panel (edge {edge})")
    screenshot(driver, work, "paused")
    press(driver, Keys.ESCAPE)
    check(wait_for(lambda: frames(driver) > stood + 30, 3), "Esc goes on")


def check_no_scrolling(driver):
    # A page taller than the window, so that a key the page let through would scroll it.
    driver.execute_script("document.documentElement.style.overflow = document.body.style.overflow = 'auto';"
                          "document.body.style.height = '5000px'; window.scrollTo(0, 40);")
    can_scroll = driver.execute_script("return window.scrollY") == 40
    driver.execute_script("window.scrollTo(0, 0)")
    for key in (Keys.ARROW_DOWN, Keys.ARROW_UP, Keys.ARROW_RIGHT, Keys.SPACE, Keys.PAGE_DOWN, Keys.ARROW_DOWN):
        press(driver, key, 0.05)
    time.sleep(0.3)
    scrolled = driver.execute_script("return window.scrollY")
    driver.execute_script("document.documentElement.style.overflow = document.body.style.overflow = '';"
                          "document.body.style.height = ''")
    check(can_scroll and scrolled == 0, f"arrows, Space and Page Down never scroll the page (scrollY {scrolled})")


def check_nothing_stored(driver):
    stored = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const databases = indexedDB.databases ? indexedDB.databases() : Promise.resolve([]);
        databases.then((list) => done([localStorage.length, sessionStorage.length, document.cookie, list.length]));
    """)
    check(stored == [0, 0, "", 0], f"the page stores nothing (local, session, cookies, databases: {stored})")


def check_frames_and_console(driver):
    start = frames(driver)
    reached = wait_for(lambda: frames(driver) >= start + 300, 30)
    errors = console_errors(driver)
    check(reached and not errors, f"300 frames with no error in the console ({errors[:3]})")
    measured = rate(driver.execute_script)
    check(abs(measured - 60) <= 2, f"the game gains {measured:.1f} frames a second of the page's clock")


def check_hidden_tab(driver):
    game_tab = driver.current_window_handle
    driver.switch_to.new_window("tab")
    time.sleep(0.5)
    driver.switch_to.window(game_tab)
    # (Selenium brings the tab back at once; what a hidden tab does is checked by
    # telling the page so and by stopping its animation frames for three seconds.)
    stood = driver.execute_script("""
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
        document.dispatchEvent(new Event('visibilitychange'));
        window.torluneFrozen = true;
        return Module._torlune_frame_count();""")
    time.sleep(3)
    driver.execute_script("""
        delete document.hidden; delete document.visibilityState;
        window.torluneFrozen = false;
        document.dispatchEvent(new Event('visibilitychange'));""")
    time.sleep(0.5)
    paused_at = frames(driver)
    check(paused_at <= stood + 2, f"a hidden tab pauses the game (frame {stood}, then {paused_at})")
    press(driver, Keys.ESCAPE)
    time.sleep(0.1)
    start = driver.execute_script("return [Module._torlune_frame_count(), performance.now()]")
    time.sleep(1)
    end = driver.execute_script("return [Module._torlune_frame_count(), performance.now()]")
    gained = (end[0] - start[0]) * 1000.0 / (end[1] - start[1])
    check(abs(gained - 60) <= 3, f"after the hidden tab the game goes on at {gained:.1f} frames a second, no racing")


# Animation frames 120 a second, as a 120 Hz display gives them; and none while
# window.torluneFrozen is set, as for a hidden tab.
FAST_FRAMES = """
(() => {
  const period = 1000 / 120;
  let next = performance.now();
  window.requestAnimationFrame = (callback) => {
    next = Math.max(next + period, performance.now());
    const fire = () => window.torluneFrozen ? setTimeout(fire, period) : callback(performance.now());
    return setTimeout(fire, Math.max(0, next - performance.now()));
  };
  window.cancelAnimationFrame = (id) => clearTimeout(id);
})();
"""


def check_figures(driver):
    wait_for(lambda: page(driver, "bytesInAll"), 60)
    first, whole = page(driver, "bytesBeforeFirstFrame"), page(driver, "bytesInAll")
    check(0 < first <= 3 * MB, f"the title shows after {first / MB:.2f} MB of compressed download (at most 3)")
    check(0 < whole <= 9 * MB, f"the whole game is {whole / MB:.2f} MB of compressed download (at most 9)")
    say(f"figures: first frame {page(driver, 'firstFrameMs')} ms after opening the page; {step_figures(driver)},"
        f" the heaviest {page(driver, 'heaviestStepMs'):.1f} ms"
        f" (ending on game frame {page(driver, 'heaviestStepFrame')});"
        f" longest interval between frames {page(driver, 'longestIntervalMs'):.1f} ms,"
        f" {page(driver, 'intervalsOver33Ms')} of {page(driver, 'intervals')} intervals over 33 ms"
        f" (ending on game frames {page(driver, 'longIntervalFrames')}; the last file arrived at frame"
        f" {page(driver, 'restArrivedFrame')}); {page(driver, 'framesWithoutStep')} of"
        f" {page(driver, 'iterations')} animation frames without a step")


def check_waiting_scene(site, work, linux):
    """A slow line: the loading bar fills, and the story waits for its first picture."""
    server = Server(site, "--slow", "title.pack=400000", "--slow", "rest.pack=8000")
    driver = browser(work)
    try:
        check(open_to_cover(driver, server.url, work, "loading"), "a slow line: the loading bar, then the cover")
        press(driver, "x")
        wait_for(lambda: page(driver, "state") == "playing", 5)
        time.sleep(0.5)
        press(driver, "z")
        shown = wait_for(lambda: driver.execute_script(
            "return document.getElementById('waiting').classList.contains('shown')"), 5)
        stood = frames(driver)
        time.sleep(0.5)
        screenshot(driver, work, "waiting")
        check(shown and frames(driver) == stood, f"the story waits at frame {stood} under the loading bar")
        check(wait_for(lambda: frames(driver) > stood + 30, 30), "the story goes on once its pictures arrive")
        check(not wait_for(lambda: console_errors(driver), 0.5), "no error in the console while waiting")
    finally:
        driver.quit()
        server.stop()


def check_without_webgl(site, work, linux):
    server = Server(site)
    driver = browser(work, "--disable-3d-apis")
    try:
        covered = open_to_cover(driver, server.url, work)
        frame, shown = canvas(driver) if covered else (0, b"")
        title = linux.shot(frame, [], f"title-{frame}")
        check(shown == title, f"with WebGL turned off the title shows (frame {frame} equals the Linux runner's,"
              f" {differing_pixels(shown, title) if shown else WIDTH * HEIGHT} pixels differ)")
    finally:
        driver.quit()
        server.stop()


# The runner, built for the page, takes the game's place and plays a recorded
# replay in it: the page's own measures then cover the whole game.
WHOLE_GAME_PAGE = """(() => {
  window.torluneOutput = [];
  const log = console.log.bind(console);
  console.log = (text, ...rest) => { window.torluneOutput.push(String(text)); log(text, ...rest); };
  window.Module = { arguments: %s };
  let preRun = [];
  Object.defineProperty(window.Module, 'preRun', { enumerable: true, get: () => preRun,
    set: (given) => { preRun = [...given, () => FS.writeFile('/replay.txt', %s)]; } });
})();"""


def script_frames(script):
    frames = 0
    for line in open(script):
        if line.strip() and not line.startswith("#"):
            frames += int(line.split()[0])
    return frames


def last_check(expect):
    """The last checked frame of a replay and the SHA-256 of its whole state dump."""
    frame, digest = None, None
    for line in open(expect):
        if line.startswith("at "):
            frame = int(line.split()[1])
            digest = line.split("sha256=")[1].split()[0]
    return frame, digest


def check_whole_game(site, work, page_runner, script, expect, runner_arguments):
    """Plays the recorded whole game in the page; returns the page's figures over it."""
    folder = os.path.join(work, "site-whole-game")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(site, folder)
    for name in ("torlune.js", "torlune.wasm"):
        shutil.copy(os.path.join(page_runner, name), folder)
    # (Another script and WebAssembly: the release's list must name them.)
    subprocess.run([sys.executable, SEAL, folder, "0.0.0-runner"], check=True, stdout=subprocess.DEVNULL)
    last, digest = last_check(expect)
    arguments = [*runner_arguments.split(), "--dir", "/", "--window", "--input", "/replay.txt", "--dump-at", str(last)]
    server = Server(folder)
    driver = browser(work)
    figures = {}
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": WHOLE_GAME_PAGE % (json.dumps(arguments), json.dumps(open(script).read()))})
        check(open_to_cover(driver, server.url, work), "the whole game: the loading bar, then the cover")
        press(driver, "x")
        length = script_frames(script)
        seconds = length / 60 + 60
        ended = wait_for(lambda: frames(driver) >= length or page(driver, "state") != "playing", seconds, 1.0)
        ended = ended and frames(driver) >= length
        time.sleep(0.5)
        dumps = [line for line in driver.execute_script("return window.torluneOutput") if line.startswith("{")]
        same = len(dumps) == 1 and hashlib.sha256(dumps[0].encode()).hexdigest() == digest
        check(ended and same, f"the whole game plays in the page to its last frame ({frames(driver)} of {length}),"
              f" and ends in the recorded state ({'the same' if same else 'NOT the same'} at frame {last})")
        median, top, whole_median, whole_top = driver.execute_script(
            "const p = window.torlunePage;"
            "return [p.stepPercentile(0.5), p.stepPercentile(0.99), p.wholeFramePercentile(0.5),"
            " p.wholeFramePercentile(0.99)]")
        copies, copy_ms = page(driver, "copies"), page(driver, "copyMs")
        figures = {"first_frame_ms": page(driver, "firstFrameMs"), "median_ms": median, "p99_ms": top,
                   "heaviest_ms": page(driver, "heaviestStepMs"), "whole_median_ms": whole_median,
                   "whole_p99_ms": whole_top, "whole_heaviest_ms": page(driver, "heaviestWholeFrameMs"),
                   "longest_ms": page(driver, "longestIntervalMs"),
                   "over_33": page(driver, "intervalsOver33Ms"), "intervals": page(driver, "intervals"),
                   "copy_ms": copy_ms / copies if copies else 0}
        say(f"the whole game in the page: {step_figures(driver)}, the heaviest"
            f" {page(driver, 'heaviestStepMs'):.1f} ms (ending on game frame {page(driver, 'heaviestStepFrame')});"
            f" longest interval between frames {page(driver, 'longestIntervalMs'):.1f} ms,"
            f" {page(driver, 'intervalsOver33Ms')} of {page(driver, 'intervals')} intervals over 33 ms"
            f" (ending on game frames {page(driver, 'longIntervalFrames')}); first frame"
            f" {page(driver, 'firstFrameMs')} ms after opening the page; pictures made ready between frames"
            f" {page(driver, 'workBetweenFrames')} times, {page(driver, 'workBetweenMs'):.0f} ms in all, the longest"
            f" {page(driver, 'heaviestWorkBetweenMs'):.1f} ms; {copies} enlarged copies,"
            f" {figures['copy_ms']:.2f} ms each on average")
        say(f"with the pictures each frame made ready after it: CPU per game frame median {whole_median:.1f} ms,"
            f" 99th percentile {whole_top:.1f} ms, the heaviest {figures['whole_heaviest_ms']:.1f} ms"
            f" over {page(driver, 'wholeFrames')} frames")
        heavy = page(driver, "heaviestSteps")
        say("the heaviest frames in the page (ms, last game frame, game steps in it): " +
            ", ".join(f"{h['ms']} ms at {h['frame']} ({h['steps']})" for h in heavy))
        check(not console_errors(driver), "the whole game: no error in the console")
    finally:
        driver.quit()
        server.stop()
    return figures


def check_failure_words(work, site, what, flags=(), remove=None, before_page=None):
    folder = site
    if remove:
        folder = os.path.join(work, "site-without-" + remove.replace(".", "-"))
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(site, folder)
        os.remove(os.path.join(folder, remove))
    server = Server(folder)
    driver = browser(work, *flags)
    try:
        if before_page:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_page})
        driver.get(server.url)
        words = wait_for(lambda: driver.execute_script(
            "const f = document.getElementById('failure');"
            "return f.classList.contains('shown') && getComputedStyle(f).display !== 'none' ? f.textContent : ''"), 30)
        screenshot(driver, work, "failure-" + what.split()[0].lower())
        check(what.lower() in (words or "").lower(), f"{what}: the page says so in words ({words!r})")
    finally:
        driver.quit()
        server.stop()


def main():
    if len(sys.argv) not in (4, 8):
        print(__doc__, file=sys.stderr)
        return 2
    site, linux_game, work = (os.path.abspath(arg) for arg in sys.argv[1:4])
    os.makedirs(work, exist_ok=True)
    linux = Linux(linux_game, work)

    server = Server(site)
    driver = browser(work)
    try:
        check(open_to_cover(driver, server.url, work), "the loading bar, then the cover")
        check_title_and_start(driver, linux, work)
        check_story(driver, linux, work)
        check_pause(driver, work)
        check_no_scrolling(driver)
        check_frames_and_console(driver)
        check_nothing_stored(driver)
        check_figures(driver)
        check_hidden_tab(driver)
    finally:
        driver.quit()

    driver = browser(work)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FAST_FRAMES})
        check(open_to_cover(driver, server.url, work), "with 120 animation frames a second: the cover")
        press(driver, "x")
        wait_for(lambda: page(driver, "state") == "playing", 5)
        measured_iterations = page(driver, "iterations")
        measured = rate(driver.execute_script)
        iterations = (page(driver, "iterations") - measured_iterations) / 3.0
        check(abs(measured - 60) <= 2, f"with {iterations:.0f} animation frames a second the game gains"
              f" {measured:.1f} frames a second")
        check_hidden_tab(driver)
    finally:
        driver.quit()
        server.stop()

    if len(sys.argv) == 8:
        page_runner, script, expect = (os.path.abspath(arg) for arg in sys.argv[4:7])
        check_whole_game(site, work, page_runner, script, expect, sys.argv[7])
    check_waiting_scene(site, work, linux)
    check_failure_words(work, site, "could not be loaded", remove="title.pack")
    check_failure_words(work, site, "WebAssembly", before_page="delete window.WebAssembly;")
    check_without_webgl(site, work, linux)
    check_failure_words(work, site, "cannot draw",
                        before_page="HTMLCanvasElement.prototype.getContext = function () { return null; };")

    say(f"{len(failures)} failed" if failures else "every browser check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
