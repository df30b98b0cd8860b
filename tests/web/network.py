#!/usr/bin/python3
"""The page against a bad network and broken files, in Chromium: each must
end in words, never in a page that waits without them.

- a download that stalls: the page names the file and offers to try again,
  and the button then brings the game in;
- a line cut in the middle of the title's pack: the page goes on from where
  it was cut (the server allows ranges) by itself;
- the connection lost in the middle of the background download: the game
  plays on with what it has, the waiting bar shows only once a scene needs
  a missing file and says it waits for the network, and the game goes on by
  itself when the network returns, the download resumed where it stopped;
- a pack cut short on the site, a pack changed by one byte, a script that
  does not parse and WebAssembly that traps: each is named in words.

Usage: network.py SITE_FOLDER WORK_FOLDER
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time

import browser
from browser import Server, check, page, press, say, wait_for

QUIET_SECONDS = 10  # the page's time without progress before it names the file (downloads.js)

SHOWN = """const item = document.getElementById(arguments[0]);
return item && item.offsetParent !== null ? item.textContent : null;"""


def shown(driver, id):
    return driver.execute_script(SHOWN, id)


def control(path, **faults):
    with open(path, "w") as out:
        json.dump(faults, out)


def fresh(work, name):
    """The fault file and the request log of a check, the log empty."""
    log = os.path.join(work, name + ".log")
    open(log, "w").close()
    return os.path.join(work, name + ".json"), log


def requests(log):
    with open(log) as file:
        return [line.split() for line in file if line.strip()]


def copy_site(site, work, name):
    folder = os.path.join(work, "site-" + name)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(site, folder)
    return folder


def seal(folder):
    subprocess.run([sys.executable, browser.SEAL, folder, "0.0.0"], check=True, stdout=subprocess.DEVNULL)


def check_stall(site, work):
    faults, log = fresh(work, "stall")
    control(faults, stall={"title.pack": 200000})
    server = Server(site, "--control", faults, "--log", log)
    driver = browser.browser(work)
    try:
        driver.get(server.url)
        began = time.monotonic()
        words = wait_for(lambda: "title.pack" in (shown(driver, "words") or "") and shown(driver, "retry"),
                         QUIET_SECONDS + 10)
        said = shown(driver, "words")
        browser.screenshot(driver, work, "stalled")
        check(words and "Waiting for the network" in said,
              f"a stalled download: after {time.monotonic() - began:.0f} s the page names the file and offers to"
              f" try again ({said!r})")
        control(faults)
        driver.find_element("id", "retry").click()
        check(wait_for(lambda: page(driver, "state") == "cover", 30),
              f"a stalled download: once the line is back, the button brings the game in ({page(driver, 'state')})")
    finally:
        driver.quit()
        server.stop()


def check_cut_title(site, work):
    faults, log = fresh(work, "cut")
    control(faults, cut={"title.pack": 300000})
    # (On a slower line, so that the page holds part of the pack when the line drops.)
    server = Server(site, "--control", faults, "--log", log, "--slow", "title.pack=400000")
    driver = browser.browser(work)
    try:
        driver.get(server.url)
        wait_for(lambda: any(r[0] == "title.pack" for r in requests(log)), 20)
        time.sleep(1.5)  # (the cut comes 0.75 s into the pack)
        control(faults)  # the line is back after one cut
        covered = wait_for(lambda: page(driver, "state") in ("cover", "failed"), 30) and page(driver, "state") == "cover"
        asked = [r for r in requests(log) if r[0] == "title.pack"]
        resumed = any(r[1].startswith("bytes=") and r[1] != "bytes=0-" and r[2] == "206" for r in asked)
        check(covered and resumed, f"a line cut in the title's pack: the page went on from where it was cut by itself"
              f" ({page(driver, 'state')}; requests {asked})")
    finally:
        driver.quit()
        server.stop()


def check_lost_signal(site, work):
    """The connection lost mid background download: the game plays on, waits in words, goes on once it is back."""
    faults, log = fresh(work, "lost")
    control(faults, stall={"rest.pack": 20000})
    server = Server(site, "--control", faults, "--log", log)
    port = server.url.split(":")[2].split("/")[0]
    driver = browser.browser(work)
    try:
        driver.get(server.url)
        wait_for(lambda: page(driver, "state") in ("cover", "failed"), 60)
        press(driver, "x")
        wait_for(lambda: page(driver, "state") == "playing", 5)
        wait_for(lambda: any(r[0] == "rest.pack" for r in requests(log)), 10)
        time.sleep(0.5)
        server.stop()  # no network: the download breaks off and nothing answers
        server = None
        start = browser.frames(driver)
        time.sleep(4)
        playing_on = browser.frames(driver) > start + 180 and page(driver, "state") == "playing"
        no_bar = shown(driver, "waiting") is None
        check(playing_on and no_bar, f"the network lost mid-download: the title plays on ({start} to"
              f" {browser.frames(driver)}), with no waiting bar while no scene needs a missing file")
        press(driver, "z")  # the story, whose pictures have not come
        waits = wait_for(lambda: shown(driver, "waiting"), 5)
        said = shown(driver, "waiting-words") or ""
        check(waits and "Waiting for the network" in said, f"the story waits, saying so ({said!r})")
        named = wait_for(lambda: "rest.pack" in (shown(driver, "waiting-words") or ""), QUIET_SECONDS + 5)
        said = shown(driver, "waiting-words")
        browser.screenshot(driver, work, "waiting-for-network")
        check(named and shown(driver, "waiting-retry") is not None and page(driver, "state") == "playing",
              f"after {QUIET_SECONDS} s without the network the words name the download and offer to try again"
              f" ({said!r})")
        stood = browser.frames(driver)
        server = Server(site, "--port", port, "--log", log)  # the network is back
        went_on = wait_for(lambda: browser.frames(driver) > stood + 60 and shown(driver, "waiting") is None, 30)
        asked = [r for r in requests(log) if r[0] == "rest.pack"]
        resumed = any(r[1].startswith("bytes=") and r[2] == "206" for r in asked)
        arrived = wait_for(lambda: page(driver, "restArrived"), 30)
        check(went_on and resumed and arrived and page(driver, "state") == "playing",
              f"once the network is back the story goes on by itself, the download resumed where it stopped"
              f" ({browser.frames(driver)} frames; rest.pack requests {asked})")
    finally:
        driver.quit()
        if server:
            server.stop()


def check_named(site, work, name, spoil, words, resealed=False):
    folder = copy_site(site, work, name)
    spoil(folder)
    if resealed:
        seal(folder)
    server = Server(folder)
    driver = browser.browser(work)
    try:
        driver.get(server.url)
        said = wait_for(lambda: shown(driver, "failure"), 30) or ""
        browser.screenshot(driver, work, "failure-" + name)
        detail = [entry["message"][:160] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"][:2]
        check(all(w in said for w in words), f"{name}: the page says so in words ({said!r}; the console: {detail})")
    finally:
        driver.quit()
        server.stop()


def check_abort(site, work):
    """The game's own abort (what its code calls when it cannot go on), once it plays."""
    server = Server(site)
    driver = browser.browser(work)
    try:
        driver.get(server.url)
        wait_for(lambda: page(driver, "state") in ("cover", "failed"), 60)
        press(driver, "x")
        driver.execute_script("setTimeout(() => abort('the test stopped it'), 0)")
        said = wait_for(lambda: shown(driver, "failure"), 10) or ""
        check("The game stopped" in said and "the test stopped it" in said,
              f"an abort: the page says so in words ({said!r})")
    finally:
        driver.quit()
        server.stop()


def cut_short(folder):
    path = os.path.join(folder, "title.pack")
    with open(path, "rb") as file:
        data = file.read()
    with open(path, "wb") as out:
        out.write(data[:len(data) // 2])


def one_byte_changed(folder):
    path = os.path.join(folder, "title.pack")
    with open(path, "r+b") as file:
        file.seek(500000)
        byte = file.read(1)
        file.seek(500000)
        file.write(bytes([byte[0] ^ 0x01]))


def broken_script(folder):
    with open(os.path.join(folder, "torlune.js"), "a") as out:
        out.write("\n}) this is not JavaScript (\n")


def read_leb(data, at):
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7f) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def wasm_export(folder, function):
    """The name the WebAssembly exports `function` by (the game's script maps them, shortened)."""
    with open(os.path.join(folder, "torlune.js")) as file:
        script = file.read()
    found = re.search(r'Module\["_%s"\]=Module\["asm"\]\["(\w+)"\]' % function, script)
    return found.group(1) if found else function


def trapping(folder, function="torlune_frame_count"):
    """The WebAssembly with the body of a function the page calls each frame made `unreachable`."""
    export = wasm_export(folder, function)
    path = os.path.join(folder, "torlune.wasm")
    data = bytearray(open(path, "rb").read())
    at, imported, index, code = 8, 0, None, None
    while at < len(data):
        kind, size, start = data[at], *read_leb(data, at + 1)
        if kind == 2:  # imports: the functions among them come first in the index space
            count, p = read_leb(data, start)
            for _ in range(count):
                for _ in range(2):
                    length, p = read_leb(data, p)
                    p += length
                what = data[p]
                p += 1
                if what == 0:
                    imported += 1
                    _, p = read_leb(data, p)
                elif what == 1:
                    p += 1
                    flags, p = read_leb(data, p)
                    _, p = read_leb(data, p)
                    if flags & 1:
                        _, p = read_leb(data, p)
                elif what == 2:
                    flags, p = read_leb(data, p)
                    _, p = read_leb(data, p)
                    if flags & 1:
                        _, p = read_leb(data, p)
                else:
                    p += 2
        elif kind == 7:
            count, p = read_leb(data, start)
            for _ in range(count):
                length, p = read_leb(data, p)
                name = data[p:p + length].decode()
                p += length
                what = data[p]
                number, p = read_leb(data, p + 1)
                if name == export and what == 0:
                    index = number
        elif kind == 10:
            code = start
        at = start + size
    count, p = read_leb(data, code)
    for _ in range(index - imported):
        size, p = read_leb(data, p)
        p += size
    size, body = read_leb(data, p)
    locals_count, q = read_leb(data, body)
    for _ in range(locals_count):
        _, q = read_leb(data, q)
        q += 1
    end = body + size
    data[q:end] = bytes([0x00] + [0x01] * (end - q - 2) + [0x0b])
    open(path, "wb").write(data)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    site, work = (os.path.abspath(arg) for arg in sys.argv[1:3])
    os.makedirs(work, exist_ok=True)
    check_stall(site, work)
    check_cut_title(site, work)
    check_lost_signal(site, work)
    check_named(site, work, "cut-pack", cut_short, ["title.pack", "ended after"])
    check_named(site, work, "changed-pack", one_byte_changed, ["title.pack", "SHA-256"])
    check_named(site, work, "broken-script", broken_script, ["The game stopped", "torlune.js", "SyntaxError"], True)
    check_named(site, work, "trap", trapping, ["The game stopped", "RuntimeError"], True)
    check_abort(site, work)
    say(f"the page against the network: {len(browser.failures)} failed" if browser.failures else
        "the page against the network: every check passed")
    return 1 if browser.failures else 0


if __name__ == "__main__":
    sys.exit(main())
