#!/bin/bash
# Started with no display the game says so and ends at once with status 1;
# a video driver asked for by name is used as it is.
# Usage: no_display.sh GAME_DIR
set -u
game_dir=$1
cd "$game_dir" || exit 1
err=$(mktemp)
trap 'rm -f "$err"' EXIT

start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 10 ./torlune 2>"$err"
status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "no display: exit $status after $elapsed_ms ms: $(cat "$err")"
[ "$status" -eq 1 ] || { echo "FAILED: exit status $status, expected 1"; exit 1; }
[ "$elapsed_ms" -lt 1000 ] || { echo "FAILED: took $elapsed_ms ms, more than a second"; exit 1; }
# shellcheck disable=SC2015  # either name missing fails
grep -q "DISPLAY" "$err" && grep -q "WAYLAND_DISPLAY" "$err" ||
    { echo "FAILED: the message does not name DISPLAY and WAYLAND_DISPLAY"; exit 1; }

# Asked for by name, the offscreen driver runs the game (until timeout stops it).
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 3 ./torlune 2>"$err"
status=$?
echo "SDL_VIDEODRIVER=offscreen: exit $status"
[ "$status" -eq 124 ] || { echo "FAILED: the named driver was not used (exit $status): $(cat "$err")"; exit 1; }
echo "no display: ok"
