#!/usr/bin/env bash
# Plays the whole game (the soak's director sees every scene through) on copies
# of the game folder in which every media file is broken in one of two runs,
# half of them each time: the game must not crash, must reach every scene, and
# the kit's log must name each broken file and no intact one. A third run
# breaks the stage maps the same way: no crash, and a refused map is named.
#
# usage: media_faults.sh SOAK GAME_DIR WORK MODE [FRAMES]
#   MODE: missing | empty | header (cut to 24 bytes) | half (cut in half) | garbage (text)
set -euo pipefail

soak=$1 game_dir=$2 work=$3 mode=$4 frames=${5:-12000}
seed=3
patience=600

rm -rf "$work"
mkdir -p "$work/pristine"
cp -r "$game_dir/media" "$game_dir/fonts.jpg" "$work/pristine/"
cd "$work/pristine"
mapfile -t media_files < <(find media -type f \( -name '*.png' -o -name '*.wav' -o -name '*.mp3' \) | LC_ALL=C sort)
media_files+=(fonts.jpg)
mapfile -t stage_files < <(find media/stage -type f -name '*.csv' | LC_ALL=C sort)
if ((${#media_files[@]} < 60 || ${#stage_files[@]} != 3)); then
  echo "the game folder $game_dir lacks its media (${#media_files[@]} files, ${#stage_files[@]} maps)" >&2
  exit 1
fi

garbage() {
  local i
  for ((i = 0; i < 120; ++i)); do printf 'not what it claims to be %d\n' "$i"; done
}

break_file() {
  local file=$1 size
  case $mode in
    missing) rm -f "$file" ;;
    empty) : > "$file" ;;
    header) head -c 24 "$work/pristine/$file" > "$file" ;;
    half)
      size=$(stat -c %s "$work/pristine/$file")
      head -c $((size / 2)) "$work/pristine/$file" > "$file"
      ;;
    garbage) garbage > "$file" ;;
    *) echo "unknown mode $mode" >&2; exit 2 ;;
  esac
}

# A file cut in half still decodes its first half where the format allows it
# (WAV, MP3 and JPEG do, PNG checks its data), so only the refused ones are named.
named_when_broken() {
  [[ $mode != half || $1 == *.png ]]
}

failures=0
fail() {
  echo "FAIL ($mode): $*" >&2
  failures=$((failures + 1))
}

run_soak() {  # run_soak NAME FRAMES [soak options...]; leaves the log in $work/NAME.log
  local name=$1 run_frames=$2 status=0
  shift 2
  # Resident memory is the soak test's business; here any growth is let pass.
  "$soak" --dir "$work/$name" --frames "$run_frames" --seed "$seed" --patience "$patience" \
    --max-growth-kb 100000000 "$@" \
    > "$work/$name.out" 2> "$work/$name.log" || status=$?
  if ((status != 0)); then
    fail "$name: torlune-soak ended with status $status"
    tail -n 20 "$work/$name.out" "$work/$name.log" >&2
  fi
}

named() { grep -qF " $2: " "$work/$1.log"; }

for part in 0 1; do
  name=media$part
  cp -r "$work/pristine" "$work/$name"
  cd "$work/$name"
  broken=()
  for i in "${!media_files[@]}"; do
    if ((i % 2 == part)); then
      break_file "${media_files[$i]}"
      broken+=("${media_files[$i]}")
    fi
  done
  run_soak "$name" "$frames"
  for i in "${!media_files[@]}"; do
    file=${media_files[$i]}
    if ((i % 2 == part)); then
      if named_when_broken "$file" && ! named "$name" "$file"; then fail "$name: the log does not name the broken $file"; fi
    elif named "$name" "$file"; then
      fail "$name: the log names the intact $file"
    fi
  done
  echo "$name: ${#broken[@]} of ${#media_files[@]} media files $mode; $(head -n 1 "$work/$name.out")"
done

# The maps: the game stays on the stage select when one is refused, and plays the readable ones.
name=maps
cp -r "$work/pristine" "$work/$name"
cd "$work/$name"
for file in "${stage_files[@]}"; do break_file "$file"; done
run_soak "$name" 4000 --not-every-scene
case $mode in
  missing) reason="cannot be opened" ;;
  empty) reason="is empty" ;;
  *) reason="" ;;
esac
if [[ -n $reason ]] && ! grep -qF "Stage file media/stage/stage1.csv: $reason" "$work/$name.log"; then
  fail "$name: the log does not say that media/stage/stage1.csv $reason"
fi
echo "$name: stage maps $mode; $(head -n 1 "$work/$name.out")"

((failures == 0)) || exit 1
echo "media faults ($mode): every scene reached, every broken file named"
