#!/usr/bin/env bash
# An installed game starts from / (so it must find its own data), gets as far as
# opening its sound, and quits with 0 on one Ctrl+C. A signal before the game set
# its handler, or a second one, would end it as killed.
#
# usage: installed_game_starts.sh GAME LOG [HOME]
set -uo pipefail
game=$1
log=$2
home=${3:-$HOME}

(cd / && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$home" "$game") > "$log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
    grep -q "sound device\|runs silent" "$log" && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
kill -INT "$pid" 2> /dev/null
status=0
wait "$pid" || status=$?
if ((status != 0)); then
    echo "$game ended with $status: $(cat "$log")"
    exit 1
fi
if grep -q "cannot" "$log"; then
    echo "$game missed files: $(cat "$log")"
    exit 1
fi
