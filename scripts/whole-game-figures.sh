#!/usr/bin/env bash
# The recorded whole game, RUNS times in a desktop window (Xvfb, through
# torlune-bench --whole-game-only) and RUNS times in the page (headless
# Chromium): each run's figures and the medians. Needs `make build-test` and
# `make web` first (make whole-game-figures does both).
# Usage: whole-game-figures.sh RUNS LINUX_BUILD WEB_BUILD
set -euo pipefail

runs=$1
linux_build=$(cd "$2" && pwd)
web_build=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
work=$web_build/whole-game-figures

echo "== the whole game in a window, $runs runs"
xvfb-run -a -s '-screen 0 1920x1200x24' "$linux_build/game/torlune-bench" --whole-game-only --replay-runs "$runs"

echo "== the whole game in the page, $runs runs"
zip=$(find "$web_build" -maxdepth 1 -name 'torlune-*-web.zip' | head -n 1)
[[ -n $zip ]] || { echo "no page's zip in $web_build (make web)"; exit 1; }
rm -rf "$work"
mkdir -p "$work/site"
cmake -E chdir "$work/site" cmake -E tar xf "$zip"
site=$(find "$work/site" -mindepth 1 -maxdepth 1 -type d | head -n 1)
whole_game=()
IFS=$'\t' read -r -a whole_game < <(grep -P '^whole_game\t' "$linux_build/tests/replays.list")
((${#whole_game[@]} == 4)) || { echo "no whole_game replay in $linux_build/tests/replays.list"; exit 1; }
/usr/bin/python3 "$source_dir/tests/web/whole_game_runs.py" "$runs" "$site" "$work/browser" \
    "$web_build/page-runner" "${whole_game[@]:1:3}"
