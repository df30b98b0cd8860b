#!/usr/bin/env bash
# torlune.exe under Wine in an X server of its own (Xvfb with openbox): a window
# captioned TORLUNE, the title exactly as torlune-replay.exe draws it headless,
# Z starting the story, the frame rate, no sound card (silent, logged), and
# Alt+F4 ending the game with exit code 0, the run it played recorded as a
# replay that verifies under Wine and (LINUX_RUNNER) on Linux. Prints the time
# to the first frame.
#
# Usage: window_smoke.sh GAME_DIR WORK_DIR   (Wine's environment already set)
set -uo pipefail

game=$(cd "$1" && pwd)
work=$2
limit=${WINDOW_SMOKE_START_LIMIT:-120}
screen_limit=${WINDOW_SMOKE_SCREEN_LIMIT:-45}
measure_seconds=${WINDOW_SMOKE_MEASURE:-8}

source "$(dirname "${BASH_SOURCE[0]}")/../x_session.sh"
begin_window_test "window smoke (Wine)"

source "$(dirname "${BASH_SOURCE[0]}")/wine_session.sh"

game_pid=""
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2> /dev/null
    end_wine_session
    stop_x_session
    wait 2> /dev/null
}
trap cleanup EXIT

# shellcheck disable=SC2119  # the default screen size
start_xvfb || fail "$x_error"
start_openbox || fail "$x_error"
own_wine_session || fail "cannot copy the Wine prefix"

# What the title and the story must look like: the Windows runner's pictures.
shots=(--shot "200:$work/refs/title.png")
for k in $(seq 0 29); do shots+=(--shot "$((206 + 10 * k)):$work/refs/story_$k.png"); done
shots+=(--shot "510:$work/refs/page_0.png")
printf '%s\n' 200 "1 Z" 319 > "$work/refs/script.txt"
(cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy wine "$game/torlune-replay.exe" --seed 1 \
    --input "$work/refs/script.txt" "${shots[@]}") > /dev/null 2> "$work/refs/runner.err" ||
    fail "the runner could not draw the reference screens: $(tail -n 3 "$work/refs/runner.err")"
for ref in "$work"/refs/*.png; do screen_of[$(fingerprint "$ref")]=$(basename "$ref" .png); done

# The game as a player starts it: no audio driver chosen, so SDL tries the
# system's (Wine has no sound card here) and the game must go on silent.
frames=$work/frames.txt
launched=$(date +%s.%N)
# SDL's software renderer: Wine's Direct3D on this GPU-less machine draws the
# first frames late and manages about 17 frames a second under load.
(cd "$game" && exec env -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER SDL_RENDER_DRIVER=software \
    TORLUNE_FPS_LOG="$frames" wine "$game/torlune.exe" --record "$work/played.torlune-replay") \
    > "$log" 2>&1 &
game_pid=$!
# shellcheck disable=SC2317  # polled
first_frame_shown() { [[ -s $frames ]]; }
poll "$limit" find_window || fail "no visible window captioned TORLUNE within ${limit}s"
poll "$limit" first_frame_shown || fail "no frame was shown within ${limit}s"
first_frame=$(awk -v start="$launched" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - start }')
say "window $window; the first frame shown within ${first_frame} s of starting wine (Wine's own start-up included)"
poll "$limit" showing title || fail "the title never showed as the runner draws it (last seen: $seen)"
convert xwd:"$work/window.xwd" "$work/title_in_window.png" 2> /dev/null
say "title on screen, pixel for pixel as the runner draws it"
press z
poll "$screen_limit" showing_story || fail "Z on the title did not start the story (last seen: $seen)"
say "Z: the story on screen ($seen)"

lines_before=$(wc -l < "$frames")
sleep "$measure_seconds"
running || fail "the game ended while its frame rate was measured"
tail -n +"$((lines_before + 1))" "$frames" > "$work/measured.txt"
read -r count rate < <(awk '{ t[NR] = $1 } END { if (NR > 1) printf "%d %.2f\n", NR, (NR - 1) / (t[NR] - t[1]); else print NR, 0 }' "$work/measured.txt")
say "frame rate: ${rate}/s over $count frames"
# Paced to 60; a loaded 2-core machine running Wine loses a few.
awk -v r="$rate" 'BEGIN { exit !(r >= 45 && r <= 61) }' || fail "the frame rate ${rate}/s is far from 60"


xdotool windowfocus --sync "$window" 2> /dev/null
xdotool key alt+F4
expect_clean_exit "$limit" "Alt+F4"
say "Alt+F4 closed the window: exit code 0"
# Wine here has no sound card: the game must have said so and run silent.
grep -q "no sound device, the game runs silent" "$log" ||
    fail "the log does not say the game runs silent without a sound card"
say "no sound card: $(grep -m 1 "no sound device" "$log")"
# The same line in the log file of the user's local application data folder.
saved_log=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/TORLUNE/torlune.log' 2> /dev/null | head -n 1)
# shellcheck disable=SC2015  # no log, or a log without the line, fails
[[ -n $saved_log ]] && grep -q "no sound device" "$saved_log" ||
    fail "no torlune.log with that line in %LOCALAPPDATA%\\TORLUNE of the Wine prefix"
say "log written to ${saved_log#"$WINEPREFIX/"}"
# The run played in the window was recorded: it verifies under Wine and on Linux.
for runner in "wine $game/torlune-replay.exe" "${LINUX_RUNNER:-}"; do
    [[ -n $runner ]] || continue
    # shellcheck disable=SC2086  # the runner's words
    verified=$(cd "$(dirname "${runner##* }")" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $runner \
        --verify "$work/played.torlune-replay" 2>&1 | tr -d '\r') ||
        fail "the run recorded in the window does not verify ($runner): $verified"
    say "the run recorded in the window verifies with ${runner##*/}: ${verified##*: }"
done
exit 0
