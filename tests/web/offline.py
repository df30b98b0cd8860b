#!/usr/bin/python3
"""The game kept for playing offline, in one browser engine: after one
complete visit, with the site's server gone, the page's address opens the
cover and plays the title, the story and the stage select from the cache
(and every file of the release is in it); and an update to a new release: a visit that changed nothing asks only for sw.js; once the site
has a new release (one module changed), the next visit still plays the old
one, fetches only the changed files in the background, says so in one line,
and the visit after plays the new release, the old cache removed.

Usage: offline.py ENGINE SITE_FOLDER WORK_FOLDER
"""
import os
import shutil
import subprocess
import sys
import time

import browser
from browser import Server, check, say, wait_for
import engines


# Whether the release's cache holds every file of the release: the cache's names and the files it lacks.
CACHED = """return (async () => {
  const names = await caches.keys(), name = 'torlune-' + window.torlunePage.release;
  const list = names.includes(name) && await (await caches.open(name)).match('release-files.json');
  if (!list) return {names, missing: ['release-files.json'], controlled: !!navigator.serviceWorker.controller};
  const cache = await caches.open(name), missing = [];
  for (const file of Object.keys(await list.json())) if (!(await cache.match(file))) missing.push(file);
  return {names, missing, controlled: !!navigator.serviceWorker.controller};
})();"""


def state(e):
    return e.run("return window.torlunePage ? window.torlunePage.state : ''")


def page_value(e, name):
    return e.run(f"return window.torlunePage ? window.torlunePage.{name} : null")


def frames(e):
    return e.run("return window.Module && Module._torlune_frame_count ? Module._torlune_frame_count() : -1")


def visit(e, url, what):
    """Opens the page and lifts the cover; whether it got that far."""
    e.open(url)
    covered = wait_for(lambda: state(e) in ("cover", "failed"), 60) and state(e) == "cover"
    if not covered:
        say(f"{what}: {state(e)!r} {page_value(e, 'failure')!r}")
        return False
    e.press("x")
    return wait_for(lambda: state(e) == "playing", 5)


def kept_whole(e):
    """Waits until the release's cache holds every file; gives its state."""
    last = {}

    def whole():
        last.update(e.run(CACHED) or {})
        return last.get("controlled") and not last.get("missing")
    wait_for(whole, 30, 0.5)
    return last


def check_offline(e, site, work):
    name = e.name
    server = Server(site)
    port = server.url.split(":")[2].split("/")[0]
    try:
        check(visit(e, server.url, "online"), f"{name}: the first visit plays")
        arrived = wait_for(lambda: page_value(e, "restArrived"), 60)
        cache = kept_whole(e)
        check(arrived and cache.get("controlled") and not cache.get("missing"),
              f"{name}: after one visit every file of the release is kept ({cache})")
    finally:
        server.stop()
    # No server at all: the page's address must open from the cache alone.
    opened = visit(e, f"http://127.0.0.1:{port}/", "offline")
    check(opened, f"{name}: with no network the page's address opens the cover and the game plays"
          f" ({state(e)!r} {page_value(e, 'failure')!r})")
    if not opened:
        return
    time.sleep(1)
    e.press("z")  # the story, whose pictures come in the second pack
    start = frames(e)
    went_on = wait_for(lambda: frames(e) > start + 120, 10)
    check(went_on and page_value(e, "restArrived") and state(e) == "playing",
          f"{name}: offline the story plays on its pictures from the cache (frame {frames(e)})")
    e.shot(os.path.join(work, f"offline-{name}.png"))
    # What the players' console would show: nothing failed.
    problems = [p for p in e.run("return window.torlunePage.problems") if p.startswith("error")]
    check(not problems, f"{name}: offline, no error in the page's copy of its console ({problems[:3]})")


def seal(folder, version):
    subprocess.run([sys.executable, browser.SEAL, folder, version], check=True, stdout=subprocess.DEVNULL)


def requests(log):
    with open(log) as file:
        return [line.split()[0] for line in file if line.strip()]


def check_update(e, site, work):
    name = e.name
    folder = os.path.join(work, "site-update")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(site, folder)
    seal(folder, "1.0.0")  # (release A is the folder as it stands, whatever other tests left in it)
    log = os.path.join(work, "update-requests.log")
    server = Server(folder, "--log", log)
    try:
        check(visit(e, server.url, "release A"), f"{name}: release A plays")
        wait_for(lambda: page_value(e, "restArrived"), 60)
        old = page_value(e, "release")
        cache = kept_whole(e)
        check(not cache.get("missing"), f"{name}: release {old} is kept whole")

        open(log, "w").close()
        check(visit(e, server.url, "again"), f"{name}: a visit with nothing changed plays")
        time.sleep(3)
        asked = requests(log)
        check(set(asked) <= {"sw.js"}, f"{name}: a visit with nothing changed asks the site only for sw.js ({asked})")

        # A new release: one of the page's modules changed, nothing else.
        with open(os.path.join(folder, "page", "sound.js"), "a") as out:
            out.write("// another release\n")
        seal(folder, "9.9.9")
        open(log, "w").close()
        check(visit(e, server.url, "release B arriving"), f"{name}: the next visit plays")
        check(page_value(e, "release") == old, f"{name}: it plays the release it has ({page_value(e, 'release')})")
        ready = wait_for(lambda: page_value(e, "newRelease"), 60)
        note = e.run("const n = document.getElementById('note');"
                     "return n.classList.contains('shown') ? n.textContent : ''")
        check(ready and "new version" in note, f"{name}: the new release came in the background and one line says so"
              f" ({note!r})")
        asked = requests(log)
        check(set(asked) <= {"sw.js", "media.json", "page/sound.js"} and "page/sound.js" in asked,
              f"{name}: only the files that changed were fetched ({sorted(set(asked))})")

        check(visit(e, server.url, "release B"), f"{name}: the visit after plays")
        new = page_value(e, "release")
        kept_whole(e)
        cache = {}
        wait_for(lambda: cache.update(e.run(CACHED)) or len(cache.get("names", [])) == 1, 10, 0.5)
        check(new != old and new.startswith("9.9.9") and cache.get("names") == ["torlune-" + new]
              and not cache.get("missing"),
              f"{name}: the visit after plays release {new}, kept whole, the old cache removed ({cache.get('names')})")
    finally:
        server.stop()


def main():
    arguments = engines.part_arguments(__doc__, engines.ENGINES, 2)
    if not arguments:
        return 2
    name, (site, work) = arguments

    def checks(e):
        check_offline(e, site, work)
        check_update(e, site, work)
    return engines.run_part("offline", name, work, checks)


if __name__ == "__main__":
    sys.exit(main())
