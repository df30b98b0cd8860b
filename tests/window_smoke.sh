#!/usr/bin/env bash
# The real game in a real X server: starts torlune under Xvfb, plays it with
# key presses as a person would, checks by screenshots that the title and then
# the story are on screen exactly as the headless runner draws them, measures
# the frame rate, toggles full screen both ways and closes the window with the
# window manager's Alt+F4 (openbox), expecting a clean exit; then records a
# run quit from the pause (the replay verifies headless) and watches it.
#
# Usage: window_smoke.sh GAME_DIR WORK_DIR
# Exit codes: 0 passed, 1 failed, 77 skipped (no X server could be started).
set -uo pipefail

game_dir=$(cd "$1" && pwd)
work=$2
skip=77

# Generous limits: CI machines are slow and loaded; every wait polls.
start_limit=${WINDOW_SMOKE_START_LIMIT:-90}   # seconds for the window and the title
screen_limit=${WINDOW_SMOKE_SCREEN_LIMIT:-45} # seconds for a screen to follow a key
measure_seconds=${WINDOW_SMOKE_MEASURE:-8}    # seconds of frame times to measure
fps_tolerance=0.02

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
begin_window_test "window smoke"

for tool in xdotool xwd xprop convert openbox; do
    command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# ---- what the screens must look like: the headless runner's pictures --------
# Z on frame 200 (the title has faded in by then), so the story runs from frame
# 201, ten frames a picture and the last on frame 501 alone; the first prologue
# page follows from frame 502 and Z on frame 520 turns it to the second page.
title_frame=200
story_start=$((title_frame + 1))
shots=(--shot "$title_frame:$work/refs/title.png")
for k in $(seq 0 29); do
    shots+=(--shot "$((story_start + 10 * k + 5)):$work/refs/story_$k.png")
done
shots+=(--shot "$((story_start + 300)):$work/refs/story_30.png")
shots+=(--shot "510:$work/refs/page_0.png" --shot "530:$work/refs/page_1.png")
printf '%s\n' "$title_frame" "1 Z" 319 "1 Z" 20 > "$work/refs/script.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game_dir/torlune-replay" --dir "$game_dir" --seed 1 \
    --input "$work/refs/script.txt" "${shots[@]}" > /dev/null 2> "$work/refs/runner.err" ||
    fail "the headless runner could not draw the reference screens: $(cat "$work/refs/runner.err")"

for ref in "$work"/refs/*.png; do
    name=$(basename "$ref" .png)
    print=$(fingerprint "$ref")
    [[ -z ${screen_of[$print]:-} ]] || fail "the screens ${screen_of[$print]} and $name look the same"
    screen_of[$print]=$name
done

# ---- an X server of our own on a free display, with a window manager ---------
game_pid=""
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
    if [[ -n $game_pid ]] && kill "$game_pid" 2> /dev/null; then
        # The game ends itself on SIGTERM; it needs its X server until then.
        for _ in $(seq 1 100); do
            kill -0 "$game_pid" 2> /dev/null || break
            sleep 0.1
        done
        kill -KILL "$game_pid" 2> /dev/null
    fi
    stop_x_session
    wait 2> /dev/null
}
trap cleanup EXIT

if ! command -v Xvfb > /dev/null; then
    say "SKIPPED: Xvfb is not installed"
    exit $skip
fi
# shellcheck disable=SC2119  # the default screen size
start_xvfb || { say "SKIPPED: $x_error"; exit $skip; }
say "Xvfb on $DISPLAY"
start_openbox || fail "$x_error"

# ---- the game ------------------------------------------------------------------
frames=$work/frames.txt
# In a sanitizer build the leak check stays off here: SDL's X11 video leaves
# libdbus blocks behind that cannot be told apart by their stacks. The game's
# own shutdown is leak-checked headlessly in every scene by the FaultsShutdown tests.
(
    cd "$game_dir" &&
        exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TORLUNE_FPS_LOG="$frames" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./torlune
) > "$log" 2>&1 &
game_pid=$!

poll "$start_limit" find_window || fail "no visible window captioned TORLUNE within ${start_limit}s"
say "window $window: $(xdotool getwindowgeometry "$window" | tail -n 1 | xargs)"

# The desktop shows the game's own icon for the window, not a blank.
icon=$(xprop -id "$window" _NET_WM_ICON 2> /dev/null | head -n 2 | tr -s '\t ' ' ')
[[ $icon == *"Icon (64 x 64)"* ]] || fail "the window has no 64 x 64 icon (_NET_WM_ICON: ${icon:-absent})"
say "window icon: 64 x 64 in _NET_WM_ICON"

poll "$start_limit" showing title || fail "the title never showed as the runner draws it (last seen: $seen)"
say "title on screen"

# Every screen pixel, not just the game's: twice the size, sharp pixels, no bars.
read -r win_w win_h <<< "$(convert xwd:"$work/window.xwd" -format '%w %h' info:)"
if ((win_w == 1280 && win_h == 960)); then
    [[ $(convert xwd:"$work/window.xwd" -alpha off -depth 8 rgb:- | md5sum) == \
        $(convert "$work/refs/title.png" -sample 200% -alpha off -depth 8 rgb:- | md5sum) ]] ||
        fail "the doubled window is not the game's picture with every pixel doubled"
    say "1280 x 960 window: every game pixel shown as a sharp 2 x 2 block"
else
    fail "the window opened at ${win_w} x ${win_h}, not twice the game's size on a 1600 x 1200 desktop"
fi

press z
poll "$screen_limit" showing_story || fail "Z on the title did not start the story (last seen: $seen)"
first_story=$seen
[[ $first_story == story_* ]] || fail "the story pictures were never seen, only $first_story"
say "story on screen ($first_story)"
poll "$screen_limit" showing page_0 || fail "the story did not reach its first page (last seen: $seen)"
press z
poll "$screen_limit" showing page_1 || fail "Z on the first page did not turn it (last seen: $seen)"
say "Z turned the first prologue page"

# ---- pause: Esc stops the game under its dimmed last picture; Esc goes on -------
light_of() { convert -size 640x480 -depth 8 rgb:"$1" -colorspace gray -format '%[fx:mean]' info:; }
page_light=$(convert "$work/refs/page_1.png" -colorspace gray -format '%[fx:mean]' info:)
# shellcheck disable=SC2317  # polled
paused_view() { look && [[ $seen == unknown ]]; }
press Escape
poll "$screen_limit" paused_view || fail "Esc did not pause the game (still seen: $seen)"
cp "$work/game.rgb" "$work/paused.rgb"
paused_light=$(light_of "$work/paused.rgb")
awk -v p="$paused_light" -v g="$page_light" 'BEGIN { exit !(p < g * 0.75) }' ||
    fail "the paused picture is not dimmed (light $paused_light against $page_light)"
frames_paused=$(wc -l < "$frames")
sleep 1.5
look || fail "cannot see the paused window"
cmp -s "$work/game.rgb" "$work/paused.rgb" || fail "the paused picture changed"
(($(wc -l < "$frames") == frames_paused)) || fail "the game went on stepping while paused"
say "Esc paused: the page dimmed (light $paused_light against $page_light), no frame stepped in 1.5 s"
press Escape
poll "$screen_limit" showing page_1 || fail "Esc did not resume on the same page (seen: $seen)"
say "Esc resumed on the same page"

# ---- frame rate: the paced frame times while the page stands -------------------
lines_before=$(wc -l < "$frames")
sleep "$measure_seconds"
running || fail "the game ended while its frame rate was measured"
tail -n +"$((lines_before + 1))" "$frames" > "$work/measured.txt"
# Rates over whole seconds of frames (60 at a time), their median, and the mean.
read -r blocks median slowest fastest mean < <(awk '
    { t[NR] = $1 }
    END {
        n = 0
        for (i = 1; i + 60 <= NR; i += 60) r[++n] = 60 / (t[i + 60] - t[i])
        for (i = 2; i <= n; i++) { v = r[i]; for (j = i - 1; j >= 1 && r[j] > v; j--) r[j + 1] = r[j]; r[j + 1] = v }
        median = n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
        printf "%d %.3f %.3f %.3f %.3f\n", n, median, r[1], r[n], (NR - 1) / (t[NR] - t[1])
    }' "$work/measured.txt")
((blocks >= 3)) || fail "only $(wc -l < "$work/measured.txt") frames in ${measure_seconds}s"
say "frame rate: median ${median}/s over $blocks seconds (slowest $slowest, fastest $fastest, mean $mean)"
awk -v m="$median" -v tol="$fps_tolerance" 'BEGIN { exit !(m >= 60 * (1 - tol) && m <= 60 * (1 + tol)) }' ||
    fail "the median frame rate $median/s is not within 2 % of 60"

# ---- full screen: F11 and Alt+Enter ---------------------------------------------
# F11 fills the screen with the doubled picture between black bars, and the game
# keeps running; Alt+Enter brings back the window and its picture exactly.
whole_window() { capture_window && convert xwd:"$work/window.xwd" -alpha off -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
windowed=$(whole_window) || fail "cannot capture the window"
filled=$(convert "$work/refs/page_1.png" -sample 200% -background black -gravity center -extent 1600x1200 \
    -alpha off -depth 8 rgb:- | md5sum | cut -d' ' -f1)
# shellcheck disable=SC2317  # polled
filling_screen() { [[ $(whole_window) == "$filled" ]]; }
# shellcheck disable=SC2317  # polled
back_in_window() { [[ $(whole_window) == "$windowed" ]]; }
frames_shown() { wc -l < "$frames"; }
# shellcheck disable=SC2317  # polled
kept_running() { (($(frames_shown) > shown_before + 60)); }

press F11
poll "$screen_limit" filling_screen ||
    fail "F11 did not fill the 1600 x 1200 screen with the doubled page between black bars"
shown_before=$(frames_shown)
poll "$screen_limit" kept_running || fail "the game stopped running in full screen"
say "F11: the page doubled and centred on the whole 1600 x 1200 screen, still running"
xdotool windowfocus --sync "$window" 2> /dev/null
xdotool keydown alt keydown Return
sleep 0.15
xdotool keyup Return keyup alt
poll "$screen_limit" back_in_window || fail "Alt+Enter did not bring back the window and its picture"
showing page_1 || fail "after the full-screen round trip the page is gone (seen: $seen)"
say "Alt+Enter: back in the 1280 x 960 window, the same page exactly"

# ---- closing the window as a person does: Alt+F4 ---------------------------------
xdotool windowfocus --sync "$window" 2> /dev/null
xdotool key alt+F4
expect_clean_exit "$start_limit" "Alt+F4 closed its window"
say "Alt+F4 closed the window: exit code 0"

# ---- quitting from the pause: Esc, then Q ends the game as closing it does --------
# The run is recorded too: the replay written as it ends verifies headless.
recorded=$work/quit.torlune-replay
(
    cd "$game_dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./torlune --record "$recorded"
) > "$log" 2>&1 &
game_pid=$!
poll "$start_limit" find_window || fail "the game did not open its window again"
poll "$start_limit" showing title || fail "the title did not show again (last seen: $seen)"
press Escape
poll "$screen_limit" paused_view || fail "Esc on the title did not pause (seen: $seen)"
press q
expect_clean_exit "$start_limit" "Q in the pause"
say "Esc then Q: the game ended with exit code 0"
verified=$(cd "$game_dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./torlune-replay --verify "$recorded" 2>&1) ||
    fail "the run recorded in the window does not verify: $verified"
say "the run recorded in the window verifies: ${verified##*: }"

# ---- the recorded run watched: the title, End to its last frame, Esc and Q ---------
(
    cd "$game_dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./torlune "$recorded"
) > "$log" 2>&1 &
game_pid=$!
poll "$start_limit" find_window || fail "the game did not open its window to watch the replay"
# shellcheck disable=SC2317  # polled
watching_logged() { grep -q "watching a replay of" "$log"; }
poll "$start_limit" watching_logged || fail "the game given the replay does not watch it"
press End
sleep 1
press Escape
poll "$screen_limit" paused_view || fail "Esc while watching did not pause (seen: $seen)"
press q
expect_clean_exit "$start_limit" "Q in the pause while watching"
say "the replay watched in the window, then Esc and Q: exit code 0"
exit 0
