#!/usr/bin/env bash
# The game in a real window (SDL's dummy video driver) on a machine without a sound card
# or game controller: it runs its frames, plays its music into nothing, and
# ends cleanly. Once with a sound driver that does not exist, once with none set.
#
# usage: no_devices.sh RUNNER GAME_DIR WORK
set -euo pipefail
runner=$1 game_dir=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
export SDL_VIDEODRIVER=dummy
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

check_run() {  # check_run NAME EXPECT_SILENT_LINE (env already set)
  local name=$1 silent=$2 status=0
  "$runner" --dir "$game_dir" --window --frames 120 --dump-at 0 --dump-at 119 \
    > "$work/$name.out" 2> "$work/$name.log" || status=$?
  ((status == 0)) || fail "$name: the runner ended with status $status"
  grep -q '^{"frame":119,' "$work/$name.out" || fail "$name: frame 119 was never reached"
  grep -q '^{"frame":0,.*"sounds":\["media/bgm/title.mp3"\]' "$work/$name.out" ||
    fail "$name: the title music was not started on frame 0"
  if [[ $silent == yes ]] && ! grep -q 'no sound device, the game runs silent' "$work/$name.log"; then
    fail "$name: the kit did not say it runs silent"
  fi
  if grep -qi 'controller' "$work/$name.log"; then fail "$name: the kit complains about the missing controller"; fi
}

SDL_AUDIODRIVER=no_such_driver check_run bad_driver yes
(unset SDL_AUDIODRIVER; check_run default_driver no)
((failures == 0)) || { tail -n 5 "$work"/*.log >&2; exit 1; }
echo "the game runs without a sound device and without a controller"
