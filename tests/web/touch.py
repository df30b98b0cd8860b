#!/usr/bin/python3
"""The page on touch screens and on every screen size, in headless Chromium
(Debian's chromium through chromium-driver), the screens emulated over the
DevTools protocol: Emulation.setDeviceMetricsOverride for the size and the
pixel ratio, Emulation.setTouchEmulationEnabled and Input.dispatchTouchEvent
for the fingers. No real phone is involved.

Checks: on desktop viewports (1366 x 768, 1920 x 1080) no touch controls, the
picture as large as it stays sharp (a whole multiple where one fills most of
the room, drawn with nearest pixels; otherwise the nearest-pixel enlargement
to the next whole multiple, which the button for exact multiples turns back
into a whole multiple with black bars); on a phone in landscape (844 x 390 at
3x) the controls appear with the first touch, a mouse or a key hides them;
the whole chain from the cover to stage 1 by touch alone; each control gives
the game exactly the input its key gives (the kit's input sample), held while
the finger stays and let go when it lifts, slides off, is cancelled or the
page is hidden; a tap shorter than a frame counts once; two and three fingers
at once; a thumb sliding across the pad from left to right; the pause, its
resume, unlimited air and quit by touch; no scroll, zoom or selection after
a burst of touches; the controls' sizes and places and screenshots of the
title and stage 1 in landscape, in portrait (390 x 844 at 3x) and on tablets
(1024 x 768 and 820 x 1180 at 2x).

Usage: touch.py SITE_FOLDER LINUX_GAME_FOLDER WORK_FOLDER
"""
import base64
import json
import os
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import browser  # noqa: E402  (the page's helpers: server, browser, checks)
import replays  # noqa: E402  (a run saved from the page, verified on Linux)
from browser import Server, check, frames, open_to_cover, page, say, wait_for  # noqa: E402

WIDTH, HEIGHT = browser.WIDTH, browser.HEIGHT

# name, CSS width, height, device pixel ratio
PHONE_LANDSCAPE = ("phone-landscape", 844, 390, 3)
PHONE_PORTRAIT = ("phone-portrait", 390, 844, 3)
TABLET_LANDSCAPE = ("tablet-landscape", 1024, 768, 2)
TABLET_PORTRAIT = ("tablet-portrait", 820, 1180, 2)
SCREENS = (PHONE_LANDSCAPE, PHONE_PORTRAIT, TABLET_LANDSCAPE, TABLET_PORTRAIT)
DESKTOPS = (("desktop-1366x768", 1366, 768, 1), ("desktop-1920x1080", 1920, 1080, 1))

# Each control and the key it stands for.
KEYS = {"left": Keys.ARROW_LEFT, "right": Keys.ARROW_RIGHT, "up": Keys.ARROW_UP, "down": Keys.ARROW_DOWN,
        "rise": "x", "shoot": "z"}


def emulate(driver, screen, touch=True):
    _, width, height, ratio = screen
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": touch,
        "screenOrientation": {"type": "portraitPrimary" if height > width else "landscapePrimary",
                              "angle": 0 if height > width else 90}})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
    time.sleep(0.3)  # the page's resize handler places the picture and the controls


def sample(driver):
    """What the game read as input on its last frame, as the kit tells it."""
    return driver.execute_script("return UTF8ToString(Module._torlune_input_sample())")


def keys_of(text):
    return text.split("|")[0].strip()


def settle(driver, count=4):
    """Lets the game read its input a few frames."""
    start = frames(driver)
    wait_for(lambda: frames(driver) >= start + count, 3, 0.01)


class Fingers:
    """Touch points down on the emulated screen, by identifier, in CSS px."""

    def __init__(self, driver):
        self.driver, self.down = driver, {}

    def send(self, kind, points):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4}
                                          for i, (x, y) in points.items()]})

    def put(self, finger, at):
        self.down[finger] = at
        self.send("touchStart", self.down)

    def move(self, finger, at):
        self.down[finger] = at
        self.send("touchMove", self.down)

    def lift(self, finger):
        # A touchEnd names the points that lift.
        self.send("touchEnd", {finger: self.down.pop(finger)})

    def cancel(self):
        self.down = {}
        self.send("touchCancel", {})

    def tap(self, at, hold=0.05):
        self.put(99, at)
        time.sleep(hold)
        self.lift(99)


CONTROL_BOXES = """
const box = (item) => { const r = item.getBoundingClientRect();
  return {x: r.left + r.width / 2, y: r.top + r.height / 2, left: r.left, top: r.top, width: r.width, height: r.height,
          shown: r.width > 0 && getComputedStyle(item).display !== 'none'}; };
const boxes = {};
for (const id of ['pad', 'rise', 'shoot', 'pause', 'picture', 'fullscreen', 'sharpness'])
  boxes[id] = box(document.getElementById(id));
for (const item of document.querySelectorAll('#paused [data-control]')) boxes['paused-' + item.dataset.control] = box(item);
return boxes;
"""


def boxes(driver):
    return driver.execute_script(CONTROL_BOXES)


def shown_boxes(driver, fingers):
    """The controls' places, shown again first by a touch on the picture's middle if a key hid them."""
    if not driver.execute_script("return window.torlunePage.touchShown"):
        width, height = driver.execute_script("return [innerWidth, innerHeight]")
        picture = page(driver, "picture")
        fingers.tap((picture["left"] + picture["width"] / 2, picture["top"] + picture["height"] / 2), 0.02)
        time.sleep(0.1)
    return boxes(driver)


def pad_point(box, way, reach=0.7):
    half = 0.5 ** 0.5
    dx, dy = {"left": (-1, 0), "right": (1, 0), "up": (0, -1), "down": (0, 1), "centre": (0, 0),
              "up-left": (-half, -half), "up-right": (half, -half),
              "down-left": (-half, half), "down-right": (half, half)}[way]
    radius = box["width"] / 2
    return box["x"] + dx * reach * radius, box["y"] + dy * reach * radius


def controls_shown(driver):
    return driver.execute_script("return getComputedStyle(document.getElementById('controls')).display !== 'none'")


def describe_layout(driver, name):
    b = boxes(driver)
    picture = page(driver, "picture")
    parts = []
    for id in ("pad", "rise", "shoot", "pause", "sharpness", "fullscreen"):
        x = b[id]
        if x["shown"]:
            parts.append(f"{id} {x['width']:.0f}x{x['height']:.0f} at ({x['left']:.0f}, {x['top']:.0f})")
    say(f"layout {name}: picture {picture['way']} x{picture['scale']:.3f}"
        f"{' from x' + str(picture['enlargement']) if picture['enlargement'] else ''},"
        f" {picture['width']:.0f}x{picture['height']:.0f} at ({picture['left']:.0f}, {picture['top']:.0f}); "
        + "; ".join(parts))
    return b


def check_sizes(driver, name):
    b = boxes(driver)
    small = [id for id in ("pad", "rise", "shoot", "pause") if min(b[id]["width"], b[id]["height"]) < 44]
    width, height = driver.execute_script("return [innerWidth, innerHeight]")
    outside = [id for id in ("pad", "rise", "shoot", "pause") if b[id]["left"] < 0 or b[id]["top"] < 0
               or b[id]["left"] + b[id]["width"] > width or b[id]["top"] + b[id]["height"] > height]
    overlapping = []
    names = ("pad", "rise", "shoot", "pause")
    for i, one in enumerate(names):
        for other in names[i + 1:]:
            a, c = b[one], b[other]
            if not (a["left"] + a["width"] <= c["left"] or c["left"] + c["width"] <= a["left"]
                    or a["top"] + a["height"] <= c["top"] or c["top"] + c["height"] <= a["top"]):
                overlapping.append(one + "/" + other)
    check(not small and not outside and not overlapping,
          f"{name}: every control at least 44 CSS px, on the screen, none over another"
          f" (small {small}, outside {outside}, overlapping {overlapping})")


def shoot(driver, work, name):
    path = os.path.join(work, name + ".png")
    driver.save_screenshot(path)
    return path


def each_screen(driver, work, scene, back_to):
    """Screenshots of the scene and the controls' places on every emulated touch screen."""
    for screen in SCREENS:
        emulate(driver, screen)
        name = f"{screen[0]}-{scene}"
        describe_layout(driver, name)
        check_sizes(driver, name)
        shoot(driver, work, name)
        if screen[1] < screen[2]:
            b = boxes(driver)
            below = b["picture"]["top"] + b["picture"]["height"]
            check(all(b[id]["top"] >= below for id in ("pad", "rise", "shoot")),
                  f"{name}: in portrait the picture spans the width ({b['picture']['width']:.0f} of {screen[1]})"
                  f" with the controls below it")
    emulate(driver, back_to)


# ---- sharp pictures -------------------------------------------------------------
REGION_JS = """
const [source, x, y, w, h] = arguments;
const item = document.getElementById(source);
const copy = document.createElement('canvas');
copy.width = w; copy.height = h;
copy.getContext('2d').drawImage(item, x, y, w, h, 0, 0, w, h);
const rgba = copy.getContext('2d').getImageData(0, 0, w, h).data;
let text = '';
for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
return btoa(text);
"""


def region(driver, source, x, y, w, h):
    return base64.b64decode(driver.execute_script(REGION_JS, source, x, y, w, h))


def enlarged(pixels, w, h, k):
    out = bytearray()
    for y in range(h * k):
        row = pixels[(y // k) * w * 3:(y // k + 1) * w * 3]
        for x in range(w * k):
            out += row[(x // k) * 3:(x // k) * 3 + 3]
    return bytes(out)


def screen_region(driver, left, top, w, h):
    """The page as the screen shows it (composited), a region in CSS px at 1x."""
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
        "format": "png", "clip": {"x": left, "y": top, "width": w, "height": h, "scale": 1}})
    path = os.path.join(WORK, "region.png")
    with open(path, "wb") as out:
        out.write(base64.b64decode(shot["data"]))
    width, height, pixels = browser.read_png(path)
    return width, height, pixels


def check_sharp(driver, name):
    """The game's pixels reach the screen whole: equal squares of device pixels,
    straight on screen for a whole multiple, in the enlarged copy otherwise."""
    picture = page(driver, "picture")
    gx, gy, gw, gh = 128, 176, 24, 16  # a patch of the game's picture: the paused panel's corner, sharp edges
    game = region(driver, "canvas", gx, gy, gw, gh)
    if picture["way"] == "whole":
        k = picture["scale"]
        ratio = driver.execute_script("return devicePixelRatio")
        width, height, shown = screen_region(driver, picture["left"] + gx * k / ratio, picture["top"] + gy * k / ratio,
                                             gw * k / ratio, gh * k / ratio)
        expected = enlarged(game, gw, gh, k)
        same = (width, height) == (gw * k, gh * k) and shown == expected
        check(same, f"{name}: a whole multiple (x{k}) on screen, every game pixel a {k}x{k} square of device pixels"
              f" ({browser.differing_pixels(shown, expected) if len(shown) == len(expected) else 'a different size'})")
    elif picture["way"] == "enlarged":
        k = picture["enlargement"]
        copy = region(driver, "view", gx * k, gy * k, gw * k, gh * k)
        expected = enlarged(game, gw, gh, k)
        check(copy == expected, f"{name}: the picture enlarged x{k} with nearest pixels"
              f" ({browser.differing_pixels(copy, expected)} pixels differ), then shown at x{picture['scale']:.3f}")
    else:
        check(False, f"{name}: the picture is {picture['way']}")


def check_desktops(site, work):
    server = Server(site)
    driver = browser.browser(work)
    try:
        emulate(driver, DESKTOPS[0], touch=False)
        check(open_to_cover(driver, server.url, work), "desktop: the loading bar, then the cover")
        browser.press(driver, "x")
        wait_for(lambda: page(driver, "state") == "playing", 5)
        settle(driver, 30)
        # Paused, the picture stands still while the screen and the canvas are compared.
        browser.press(driver, Keys.ESCAPE)
        wait_for(lambda: page(driver, "paused"), 3)
        expected = {"desktop-1366x768": ("enlarged", 2), "desktop-1920x1080": ("whole", 2)}
        for screen in DESKTOPS:
            emulate(driver, screen, touch=False)
            settle(driver, 10)
            picture = page(driver, "picture")
            way, k = expected[screen[0]]
            check(picture["way"] == way and (picture["enlargement"] or picture["scale"]) == k and not controls_shown(driver),
                  f"{screen[0]}: no touch controls; the picture {picture['way']}"
                  f" x{picture['scale']:.3f} ({picture['width']:.0f}x{picture['height']:.0f} CSS px)")
            check_sharp(driver, screen[0])
            shoot(driver, work, screen[0])
        # Whole multiples with black bars, by the player's choice.
        emulate(driver, DESKTOPS[0], touch=False)
        driver.find_element("id", "sharpness").click()
        settle(driver, 10)
        picture = page(driver, "picture")
        check(picture["way"] == "whole" and picture["scale"] == 1,
              f"{DESKTOPS[0][0]}: the button for exact multiples shows x{picture['scale']}")
        check_sharp(driver, DESKTOPS[0][0] + "-exact")
        shoot(driver, work, DESKTOPS[0][0] + "-exact")
        browser.check_nothing_stored(driver)
    finally:
        driver.quit()
        server.stop()


# ---- the phone ---------------------------------------------------------------------
SAMPLES_JS = """
window.torluneSamples = [];
window.torluneSteps = [];
let framesBefore = Module._torlune_frame_count();
window.torluneAfterFrame.push(() => {
  window.torluneSamples.push(UTF8ToString(Module._torlune_input_sample()));
  window.torluneSteps.push(Module._torlune_frame_count() - framesBefore);
  framesBefore = Module._torlune_frame_count();
});
"""


def by_touch(driver, fingers, points):
    """The keys the game reads while fingers hold `points` (finger -> (x, y)), then after they lift."""
    for finger, at in points.items():
        fingers.put(finger, at)
    settle(driver)
    held = sample(driver)
    for finger in list(points):
        fingers.lift(finger)
    settle(driver)
    return held, sample(driver)


def by_keys(driver, keys):
    chain = ActionChains(driver)
    for key in keys:
        chain.key_down(key)
    chain.perform()
    settle(driver)
    held = sample(driver)
    chain = ActionChains(driver)
    for key in keys:
        chain.key_up(key)
    chain.perform()
    settle(driver)
    return held, sample(driver)


def check_controls_like_keys(driver, fingers):
    b = shown_boxes(driver, fingers)
    at = {"left": pad_point(b["pad"], "left"), "right": pad_point(b["pad"], "right"),
          "up": pad_point(b["pad"], "up"), "down": pad_point(b["pad"], "down"),
          "rise": (b["rise"]["x"], b["rise"]["y"]), "shoot": (b["shoot"]["x"], b["shoot"]["y"])}
    for control, key in KEYS.items():
        touched, after_touch = by_touch(driver, fingers, {1: at[control]})
        keyed, after_key = by_keys(driver, [key])
        check(touched == keyed and keys_of(touched) != "keys" and keys_of(after_touch) == "keys",
              f"{control}: the touch gives the game what its key gives ({touched!r} and {keyed!r}),"
              f" let go when the finger lifts ({after_touch!r})")
    # The pad's diagonal sectors hold both their ways, as the two keys do.
    for way in ("up-left", "up-right", "down-left", "down-right"):
        touched, after_touch = by_touch(driver, fingers, {1: pad_point(b["pad"], way)})
        keyed, _ = by_keys(driver, [KEYS[w] for w in way.split("-")])
        check(touched == keyed and keys_of(after_touch) == "keys",
              f"the pad's {way} sector: {touched!r}, as the keys give {keyed!r}")
    # Two and three fingers at once.
    for combo in (("right", "rise"), ("left", "rise", "shoot")):
        touched, after_touch = by_touch(driver, fingers, {i + 1: at[c] for i, c in enumerate(combo)})
        keyed, _ = by_keys(driver, [KEYS[c] for c in combo])
        check(touched == keyed and keys_of(after_touch) == "keys",
              f"{len(combo)} fingers on {', '.join(combo)}: {touched!r}, as the keys give {keyed!r}")
    return at


def check_holding(driver, fingers, at):
    b = shown_boxes(driver, fingers)
    # Held while the finger stays.
    fingers.put(1, at["rise"])
    seen = []
    for _ in range(5):
        time.sleep(0.2)
        seen.append(keys_of(sample(driver)))
    fingers.lift(1)
    settle(driver)
    check(all(s == "keys 45" for s in seen) and keys_of(sample(driver)) == "keys",
          f"rise is held as long as the finger stays (a second: {seen[0]} x{seen.count('keys 45')}),"
          f" then let go ({keys_of(sample(driver))})")
    # A thumb sliding across the pad from left to right, never lifted.
    fingers.put(1, pad_point(b["pad"], "left"))
    settle(driver)
    left = keys_of(sample(driver))
    path = []
    for step in range(1, 9):
        x = b["pad"]["x"] + (-0.7 + 1.4 * step / 8) * b["pad"]["width"] / 2
        fingers.move(1, (x, b["pad"]["y"]))
        time.sleep(0.03)
    settle(driver)
    right = keys_of(sample(driver))
    fingers.lift(1)
    settle(driver)
    check(left == "keys 203" and right == "keys 205" and keys_of(sample(driver)) == "keys",
          f"a thumb sliding across the pad from left to right: {left}, then {right}, nothing once lifted")
    # Sliding off a control lets it go.
    for control in ("rise", "pad"):
        start = at["rise"] if control == "rise" else at["right"]
        fingers.put(1, start)
        settle(driver)
        before = keys_of(sample(driver))
        far = (b["picture"]["x"], b["picture"]["top"] + 10)
        fingers.move(1, far)
        settle(driver)
        after = keys_of(sample(driver))
        fingers.lift(1)
        settle(driver)
        check(before != "keys" and after == "keys", f"a finger sliding off {control} lets it go ({before}, then {after})")
    # A lost touch lets go.
    fingers.put(1, at["rise"])
    fingers.put(2, at["left"])
    settle(driver)
    before = keys_of(sample(driver))
    fingers.cancel()
    settle(driver)
    check(before == "keys 45 203" and keys_of(sample(driver)) == "keys",
          f"touchcancel lets every finger go ({before}, then {keys_of(sample(driver))})")


def check_short_tap(driver):
    """A tap that begins and ends between two frames reaches the game once (an
    animation frame that ran two game steps shows only the second's input, so
    a tap is tried again when it fell in one)."""
    counts = []
    for _ in range(6):
        count, steps = driver.execute_script("""
            const rise = document.getElementById('rise').getBoundingClientRect();
            const stage = document.getElementById('stage');
            const touch = new Touch({identifier: 7, target: stage, clientX: rise.left + rise.width / 2,
                                     clientY: rise.top + rise.height / 2});
            window.torluneSamples.length = 0;
            window.torluneSteps.length = 0;
            stage.dispatchEvent(new TouchEvent('touchstart', {touches: [touch], changedTouches: [touch], cancelable: true}));
            stage.dispatchEvent(new TouchEvent('touchend', {touches: [], changedTouches: [touch], cancelable: true}));
            return new Promise((done) => setTimeout(() =>
              done([window.torluneSamples.filter((text) => /^keys( \\d+)* 45\\b/.test(text)).length,
                    Math.max(...window.torluneSteps)]), 300));
        """)
        if steps == 1 or count > 0:
            counts.append(count)
        if len(counts) == 3:
            break
    check(counts == [1, 1, 1], f"a tap shorter than a frame reaches the game once (frames seeing it: {counts})")


def check_portrait_pause(driver, fingers):
    """In portrait the paused screen's buttons stand under the picture, never over it."""
    for screen in (screen for screen in SCREENS if screen[1] < screen[2]):
        emulate(driver, screen)
        b = shown_boxes(driver, fingers)
        fingers.tap((b["pause"]["x"], b["pause"]["y"]))
        paused = wait_for(lambda: page(driver, "paused"), 3)
        time.sleep(0.3)
        sheet = boxes(driver)
        below = sheet["picture"]["top"] + sheet["picture"]["height"]
        tops = [sheet[f"paused-{c}"]["top"] for c in ("pause", "air", "quit")]
        check(paused and all(top >= below for top in tops),
              f"{screen[0]}, paused: resume, unlimited air and quit stand under the picture (its foot at"
              f" {below:.0f}, the buttons' tops at {', '.join(f'{top:.0f}' for top in tops)})")
        fingers.tap((sheet["paused-pause"]["x"], sheet["paused-pause"]["y"]))
        wait_for(lambda: not page(driver, "paused"), 3)
    emulate(driver, PHONE_LANDSCAPE)


def check_pause(driver, fingers, work):
    b = shown_boxes(driver, fingers)
    fingers.tap((b["pause"]["x"], b["pause"]["y"]))
    paused = wait_for(lambda: page(driver, "paused"), 3)
    stood = frames(driver)
    time.sleep(0.5)
    sheet = boxes(driver)
    shown = all(sheet[f"paused-{c}"]["shown"] for c in ("pause", "air", "quit")) and not controls_shown(driver)
    check(paused and frames(driver) == stood and shown,
          f"the pause control pauses as Esc does (the game stands at frame {stood}); the paused screen offers"
          f" resume, unlimited air and quit by touch, each {min(sheet[f'paused-{c}']['height'] for c in ('pause', 'air', 'quit')):.0f} px tall")
    shoot(driver, work, "phone-landscape-paused")
    check(not page(driver, "awake") or not driver.execute_script("return !!navigator.wakeLock"),
          "the screen may sleep while paused (no wake lock held)")
    fingers.tap((sheet["paused-pause"]["x"], sheet["paused-pause"]["y"]))
    check(wait_for(lambda: frames(driver) > stood + 30 and not page(driver, "paused"), 3),
          "resume by touch: the game goes on")
    if driver.execute_script("return !!navigator.wakeLock"):
        check(wait_for(lambda: page(driver, "awake"), 3), "the screen is kept awake while the game plays")
    # Unlimited air from the paused screen: M for the first frame after the pause.
    browser.press(driver, Keys.ESCAPE)
    wait_for(lambda: page(driver, "paused"), 3)
    driver.execute_script("window.torluneSamples.length = 0")
    sheet = shown_boxes(driver, fingers)
    fingers.tap((sheet["paused-air"]["x"], sheet["paused-air"]["y"]))
    resumed = wait_for(lambda: not page(driver, "paused"), 3)
    settle(driver, 20)
    samples = driver.execute_script("return window.torluneSamples")
    with_m = [keys_of(s) for s in samples if " 50" in keys_of(s)]
    driver.execute_script("window.torluneSamples.length = 0")
    browser.press(driver, "m", 0.01)
    settle(driver, 10)
    keyed = [keys_of(s) for s in driver.execute_script("return window.torluneSamples") if " 50" in keys_of(s)]
    check(resumed and with_m == ["keys 50"] and keyed[:1] == ["keys 50"],
          f"unlimited air on the paused screen: the game goes on and reads M once ({with_m}), as the M key gives"
          f" ({keyed[:1]})")
    # The page hidden lets every finger go (and pauses): the thumb still on the
    # pad holds nothing once another finger has resumed.
    b = shown_boxes(driver, fingers)
    fingers.put(1, pad_point(b["pad"], "right"))
    settle(driver)
    before = keys_of(sample(driver))
    driver.execute_script("""
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.hidden;""")
    paused = wait_for(lambda: page(driver, "paused"), 3)
    sheet = boxes(driver)
    fingers.put(2, (sheet["paused-pause"]["x"], sheet["paused-pause"]["y"]))
    fingers.lift(2)
    wait_for(lambda: not page(driver, "paused"), 3)
    settle(driver)
    after = keys_of(sample(driver))
    fingers.lift(1)
    check(before == "keys 205" and paused and after == "keys",
          f"the page hidden lets the fingers go and pauses ({before}, then {after} after resuming)")


def check_show_and_hide(driver, fingers):
    b = boxes(driver)
    browser.press(driver, "x", 0.02)
    hidden_by_key = not controls_shown(driver)
    fingers.tap((b["picture"]["x"], b["picture"]["y"]))
    shown_by_touch = controls_shown(driver)
    driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 100, "y": 100})
    driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 140, "y": 120})
    hidden_by_mouse = not controls_shown(driver)
    fingers.tap((b["picture"]["x"], b["picture"]["y"]))
    check(hidden_by_key and shown_by_touch and hidden_by_mouse and controls_shown(driver),
          f"a key hides the controls ({hidden_by_key}), a touch shows them ({shown_by_touch}),"
          f" a mouse hides them ({hidden_by_mouse})")


def check_burst(driver, fingers):
    b = shown_boxes(driver, fingers)
    # A page taller than the screen, so that a swipe the page let through would scroll it.
    driver.execute_script("document.documentElement.style.overflow = document.body.style.overflow = 'auto';"
                          "document.body.style.height = '5000px';")
    p = b["picture"]
    points = [(p["x"], p["y"]), (p["left"] + 20, p["top"] + 20), (b["pad"]["x"], b["pad"]["y"]),
              (b["rise"]["x"], b["rise"]["y"]), (p["x"] + 30, p["y"] + 60)]
    for round in range(3):
        for x, y in points:  # double taps
            fingers.tap((x, y), 0.01)
            fingers.tap((x, y), 0.01)
        # Two fingers spreading (a pinch), then a swipe down from the top (pull to refresh) and in from the edge.
        fingers.put(1, (p["x"] - 20, p["y"]))
        fingers.put(2, (p["x"] + 20, p["y"]))
        for step in range(1, 8):
            fingers.move(1, (p["x"] - 20 - 15 * step, p["y"] - 5 * step))
            fingers.move(2, (p["x"] + 20 + 15 * step, p["y"] + 5 * step))
        fingers.lift(2)
        fingers.lift(1)
        fingers.put(1, (p["x"], 5))
        for step in range(1, 8):
            fingers.move(1, (p["x"], 5 + 40 * step))
        fingers.lift(1)
        fingers.put(1, (p["x"], p["top"] + p["height"] - 10))  # a swipe up, which would scroll down
        for step in range(1, 8):
            fingers.move(1, (p["x"], p["top"] + p["height"] - 10 - 40 * step))
        fingers.lift(1)
        fingers.put(1, (2, p["y"]))
        for step in range(1, 8):
            fingers.move(1, (2 + 50 * step, p["y"]))
        fingers.lift(1)
    # A long press on the title's words.
    fingers.put(1, (p["x"], p["y"]))
    time.sleep(1.2)
    fingers.lift(1)
    time.sleep(0.3)
    state = driver.execute_script("""return {x: scrollX, y: scrollY, zoom: visualViewport.scale,
        offset: [visualViewport.offsetLeft, visualViewport.offsetTop], selected: String(getSelection()),
        top: document.scrollingElement.scrollTop}""")
    driver.execute_script("document.documentElement.style.overflow = document.body.style.overflow = '';"
                          "document.body.style.height = ''")
    # The browser says so when it took a touch for its own scrolling.
    taken = [e for e in browser.console_errors(driver) if "scrolling is in progress" in e]
    check(state["x"] == 0 and state["y"] == 0 and state["zoom"] == 1 and state["offset"] == [0, 0]
          and state["selected"] == "" and state["top"] == 0 and not taken,
          f"no scroll, zoom or selection after a burst of taps, pinches, swipes and a long press ({state},"
          f" {len(taken)} touches the browser took for scrolling)")


def tap_control(driver, fingers, control, hold=0.08):
    b = shown_boxes(driver, fingers)
    fingers.tap((b[control]["x"], b[control]["y"]), hold)


def check_phone(site, work, linux):
    server = Server(site)
    driver = browser.browser(work)
    fingers = Fingers(driver)
    try:
        emulate(driver, PHONE_LANDSCAPE)
        covered = open_to_cover(driver, server.url, work)
        check(covered and not controls_shown(driver), "a phone: the cover, no controls before the game plays")
        driver.execute_script(SAMPLES_JS)
        # The whole chain from the cover to stage 1 by touch alone.
        fingers.tap((422, 195))
        started = wait_for(lambda: page(driver, "state") == "playing", 5)
        settle(driver, 30)
        check(started and controls_shown(driver) and keys_of(sample(driver)) == "keys",
              "a tap lifts the cover, the controls show, and the tap never reaches the game")
        each_screen(driver, work, "title", PHONE_LANDSCAPE)
        check_show_and_hide(driver, fingers)
        tap_control(driver, fingers, "shoot")
        story = frames(driver)
        wait_for(lambda: frames(driver) > story + 320, 15)  # the opening pictures cannot be skipped
        for _ in range(8):  # four prologue pages, four control pages
            tap_control(driver, fingers, "shoot")
            settle(driver, 12)
        settle(driver, 30)
        shoot(driver, work, "phone-landscape-select")
        select = browser.canvas(driver)[1]
        select_reference = linux.shot(555, ["1", "1 Z", "330", "1 Z", "20", "1 Z", "20", "1 Z", "20", "1 Z", "20",
                                            "1 Z", "20", "1 Z", "20", "1 Z", "20", "1 Z", "60"], "select")
        # (Text blended over the picture may round a channel apart from the desktop's.)
        apart = browser.largest_channel_difference(select, select_reference)
        differing = browser.differing_pixels(select, select_reference)
        check(apart <= 2 and differing < 3000, "by touch alone: the title, the story's pages, then the stage select"
              f" (the Linux runner's picture: {differing} pixels differ, by at most {apart})")
        # Up on the pad to stage 1, then confirm.
        b = shown_boxes(driver, fingers)
        fingers.tap(pad_point(b["pad"], "up"), 0.08)
        settle(driver, 10)
        tap_control(driver, fingers, "shoot")
        settle(driver, 120)
        in_stage = browser.canvas(driver)[1]
        check(browser.differing_pixels(in_stage, select) > WIDTH * HEIGHT // 2 and page(driver, "state") == "playing",
              "by touch alone: stage 1 begins")
        each_screen(driver, work, "stage1", PHONE_LANDSCAPE)
        at = check_controls_like_keys(driver, fingers)
        check_holding(driver, fingers, at)
        check_short_tap(driver)
        check_pause(driver, fingers, work)
        check_portrait_pause(driver, fingers)
        check_burst(driver, fingers)
        # Quit from the paused screen, as Q does: the game stops, the page keeps its picture.
        tap_control(driver, fingers, "pause")
        wait_for(lambda: page(driver, "paused"), 3)
        # The run played by touch, as the paused screen's "Save replay" gives it, verifies on Linux.
        check(wait_for(lambda: driver.execute_script(
            "return document.getElementById('save-replay').classList.contains('shown')"), 3),
            "paused by touch: \"Save replay\" shows")
        recorded = os.path.join(WORK, "phone-touch.torlune-replay")
        with open(recorded, "wb") as out:
            out.write(base64.b64decode(driver.execute_script(replays.RUN_SO_FAR)))
        replays.verify([os.path.join(linux.game, "torlune-replay")], linux.game, recorded,
                       "the run played in the page by touch verifies on Linux")
        tap_control(driver, fingers, "paused-quit")
        time.sleep(0.5)
        stood = frames(driver)
        time.sleep(0.5)
        errors = browser.console_errors(driver)
        paused = driver.execute_script("return Module._torlune_paused()")
        check(frames(driver) == stood and not paused and not errors,
              f"quit by touch: the pause ends ({'not ' if paused else ''}ended) and the game stops at frame {stood}"
              f" ({frames(driver)} half a second later), with no error in the console ({errors[:3]})")
    finally:
        driver.quit()
        server.stop()


WORK = "."


def main():
    global WORK
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    site, linux_game, WORK = (os.path.abspath(arg) for arg in sys.argv[1:4])
    os.makedirs(WORK, exist_ok=True)
    started = time.monotonic()
    linux = browser.Linux(linux_game, WORK)
    check_desktops(site, WORK)
    check_phone(site, WORK, linux)
    say(f"touch and screen checks took {time.monotonic() - started:.0f} s (screenshots in {WORK})")
    failures = browser.failures
    say(f"{len(failures)} failed" if failures else "every touch and screen check passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
