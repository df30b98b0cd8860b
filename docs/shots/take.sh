#!/usr/bin/env bash
# Retakes the README's screenshots with the headless runner and refreshes the
# contact sheet of every picture, from a build that has made its game folder.
# usage: docs/shots/take.sh [BUILD_DIR]     (default: build)
set -euo pipefail
shots=$(cd "$(dirname "$0")" && pwd)
docs=$(dirname "$shots")
build=$(cd "${1:-$docs/../build}" && pwd)
runner=$build/game/torlune-replay
[[ -x $runner ]] || { echo "take.sh: no $runner; build the torlune-replay target first" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# name, runner options, frame to keep
take() {
  local name=$1 frame=$2
  shift 2
  "$runner" --dir "$build/game" --input "$shots/$name.txt" --shot "$frame:$docs/screenshot-$name.png" "$@" >/dev/null
  echo "docs/screenshot-$name.png (frame $frame)"
}
take title 150
take stage 290 --stage 1
take boss 350 --stage 3

cp "$build/docs/media.png" "$docs/media.png"
echo "docs/media.png"
