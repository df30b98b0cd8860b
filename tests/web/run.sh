#!/usr/bin/env bash
# The browser build, tested. Sections, each on its own:
#   1. the recorded replays (every one CMake lists in the native build's
#      tests/replays.list) through the wasm runner under Node: the same
#      scene-change checks as the Linux runner, and every 30th frame's dump
#      byte for byte the same as the Linux runner's;
#   2. the page, unpacked from the zip, in headless Chromium (browser.py):
#      loading, the cover, the title pixel for pixel, keys, the pause, the
#      frame rate, the download figures, a slow line and the failures (the
#      recorded whole game played in the page, four minutes of real time, is
#      make whole-game-figures' part: scripts/whole-game-figures.sh);
#   3. the page on emulated phones and tablets and on desktop sizes (touch.py):
#      the touch controls against the keys, the layouts, the picture's sharpness;
#   4. the page in Firefox and in WebKit, Safari's engine (engine_page.py);
#   5. a virtual pad (pad.py), the sound heard against the desktop's mixer
#      (sound.py), the page in another origin's frame (iframe.py) and the game
#      kept for playing offline and updated to a new release (offline.py),
#      each in Chromium, Firefox and WebKit;
#   6. the page against a bad network and broken files, in Chromium
#      (network.py): a stall, a line cut, the network lost mid-download, a
#      pack cut short or changed, a script that does not parse, a trap.
# Each browser's part runs under a time limit and prints how long it took, and
# the whole run prints its time.
#
# Usage: run.sh WEB_BUILD LINUX_BUILD
#   WEB_BUILD    the emscripten build (make web), holding game/torlune-replay.js
#                and torlune-<version>-web.zip
#   LINUX_BUILD  the native build, holding game/ (the media and the Linux runner)
#                and tests/replays.list
set -uo pipefail

web_build=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$web_build/test-web
linux_game=$linux_build/game
replay_list=$linux_build/tests/replays.list

say() { echo "test-web: $*"; }
failures=0
fail() {
    say "FAILED: $*"
    failures=$((failures + 1))
}

web_runner_js=$web_build/game/torlune-replay.js
linux_runner=$linux_game/torlune-replay
[[ -f $web_runner_js ]] || { say "no wasm runner in $web_build/game (make web)"; exit 1; }
[[ -x $linux_runner ]] || { say "no Linux runner in $linux_game (make build)"; exit 1; }
[[ -f $replay_list ]] || { say "no replay list $replay_list (make build)"; exit 1; }

# Emscripten 3.1.6's loader predates Node's own fetch, which Node 18 on turns on.
node_flags=()
# (The help is read whole: grep -q leaving early would make node's write fail the pipe.)
[[ $(node --help 2> /dev/null) == *--no-experimental-fetch* ]] && node_flags+=(--no-experimental-fetch)
web_runner=(node "${node_flags[@]}" "$web_runner_js")

rm -rf "$work"
mkdir -p "$work/game"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# The wasm runner's game folder, laid out as the page's: the native build's
# media and the game's cut of the font (the runner reads the machine's own
# files through Node).
for entry in "$linux_game"/media "$linux_game"/fonts.jpg "$linux_game"/torlune-text.ttf; do
    [[ -e $entry ]] || { say "no $entry in the native build"; exit 1; }
    ln -s "$entry" "$work/game/"
done
web_game=$work/game

# ---- 1. the recorded replays under Node ------------------------------------------
bash "$source_dir/tests/replays/compare_platform.sh" "$web_game" "$linux_game" "$replay_list" "$work" \
    "${web_runner[@]}" || fail "the replays under Node"

# ---- 2. the page in a browser ----------------------------------------------------
zip=$(find "$web_build" -maxdepth 1 -name 'torlune-*-web.zip' | head -n 1)
if [[ -z $zip ]]; then
    fail "no page's zip in $web_build (make web)"
else
    mkdir -p "$work/site"
    cmake -E chdir "$work/site" cmake -E tar xf "$zip"
    site=$(find "$work/site" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    say "unpacked $(basename "$zip") ($(du -k "$zip" | cut -f1) KiB)"
    started=$SECONDS
    /usr/bin/python3 "$here/browser.py" "$site" "$linux_game" "$work/browser" ||
        fail "the page in the browser (pictures in $work/browser)"
    say "the browser's checks took $((SECONDS - started)) s"

    # ---- 3. touch screens and screen sizes --------------------------------------------
    started=$SECONDS
    /usr/bin/python3 "$here/touch.py" "$site" "$linux_game" "$work/touch" ||
        fail "the page on touch screens and screen sizes (pictures in $work/touch)"
    say "the touch and screen checks took $((SECONDS - started)) s"

    # ---- 4. and 5. the other engines; a pad, sound and a site's frame -----------------
    # A part that hangs (a browser's session can) is ended, and its browser with it.
    part() {
        local what=$1 limit=$2 started=$SECONDS
        shift 2
        timeout --kill-after=15 "$limit" /usr/bin/python3 "$@" || fail "$what (pictures in $work/browser)"
        say "$what took $((SECONDS - started)) s"
    }
    # One at a time: WebKit under Xvfb needs most of a core for its 60 frames a
    # second, and every part times the page's frames.
    for engine in firefox webkit; do
        part "the page in $engine" 300 "$here/engine_page.py" $engine "$site" "$linux_game" "$work/browser"
    done
    for engine in chromium firefox webkit; do
        part "replays in $engine" 300 "$here/replays.py" $engine "$site" "$linux_game" "$work/browser"
        part "offline in $engine" 240 "$here/offline.py" $engine "$site" "$work/offline"
        part "a pad in $engine" 240 "$here/pad.py" $engine "$site" "$linux_game" "$work/browser"
        part "$engine in a site's frame" 240 "$here/iframe.py" $engine "$site" "$work/browser"
        # Chromium also listens past the title's loop point, 52 s of music.
        loop=()
        [[ $engine == chromium ]] && loop=(--loop)
        part "the sound in $engine" 300 "$here/sound.py" $engine "$site" "$linux_game" "$work/browser" "${loop[@]}"
    done

    # ---- 6. a bad network and broken files ---------------------------------------------
    part "the page against a bad network" 300 "$here/network.py" "$site" "$work/network"
fi

say "took $SECONDS s"
if ((failures > 0)); then
    say "$failures failed"
    exit 1
fi
say "all passed"
