#!/usr/bin/env bash
# torlune.exe under Wine told the display runs at 144 dpi (150 %, LogPixels in
# Wine's registry), on a 1920 x 1080 screen: the game, per-monitor DPI aware,
# sizes its window in real pixels from that scale, so the title shows at
# 1280 x 960 - whole two-pixel blocks, exactly the runner's picture doubled -
# and the window fits the screen. The window carries the exe's own icon.
#
# Usage: dpi_window.sh GAME_DIR WORK_DIR   (Wine's environment already set)
set -uo pipefail

game=$(cd "$1" && pwd)
work=$2
limit=${WINDOW_SMOKE_START_LIMIT:-120}
screen_w=1920 screen_h=1080
dpi=144

source "$(dirname "${BASH_SOURCE[0]}")/../x_session.sh"
begin_window_test "dpi window (Wine, $dpi dpi)"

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

start_xvfb "${screen_w}x${screen_h}" || fail "$x_error"
start_openbox || fail "$x_error"
# The scale is set in the test's own copy of the prefix, read as the session starts.
own_wine_session || fail "cannot copy the Wine prefix"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f > /dev/null 2>&1 ||
    fail "cannot set LogPixels in Wine's registry"
wineserver -k 2> /dev/null
wineserver --wait

# The title as the Windows runner draws it.
printf '%s\n' 201 > "$work/refs/script.txt"  # frames 0 to 200, so frame 200 is drawn
(cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy wine "$game/torlune-replay.exe" --seed 1 \
    --input "$work/refs/script.txt" --shot "200:$work/refs/title.png") > /dev/null 2> "$work/refs/runner.err" ||
    fail "the runner could not draw the title: $(tail -n 3 "$work/refs/runner.err")"
screen_of[$(fingerprint "$work/refs/title.png")]=title

(cd "$game" && exec env -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER SDL_RENDER_DRIVER=software \
    wine "$game/torlune.exe") > "$log" 2>&1 &
game_pid=$!
poll "$limit" find_window || fail "no visible window captioned TORLUNE within ${limit}s"
poll "$limit" showing title || fail "the title never showed as the runner draws it (last seen: $seen)"
opened=$(grep -m 1 "the window opens at" "$log")
say "${opened#*: }"

# The window's picture: the whole window in real pixels, then the game's part.
convert xwd:"$work/window.xwd" "$work/window.png"
read -r w h < <(convert "$work/window.png" -format '%w %h' info:)
say "window ${w} x ${h} on a ${screen_w} x ${screen_h} screen"
((w == 1280 && h == 960)) || fail "at $dpi dpi the window is ${w} x ${h}, not 1280 x 960 (twice the game in real pixels)"
eval "$(xdotool getwindowgeometry --shell "$window")"
((X >= 0 && Y >= 0 && X + WIDTH <= screen_w && Y + HEIGHT <= screen_h)) ||
    fail "the window at ${X},${Y} (${WIDTH} x ${HEIGHT}) does not fit the screen"
say "the window at ${X},${Y} fits the screen"
# Whole two-pixel blocks: the picture equals its own 640 x 480 sample doubled.
convert "$work/window.png" -alpha off -depth 8 rgb:"$work/window.rgb"
convert "$work/window.png" -sample 640x480 -sample 1280x960 -alpha off -depth 8 rgb:"$work/blocks.rgb"
cmp -s "$work/window.rgb" "$work/blocks.rgb" || fail "the picture is not made of whole two-pixel blocks (stretched?)"
cp "$work/window.png" "$work/dpi_${dpi}_window.png"
say "the title is the runner's picture doubled: whole two-pixel blocks, no stretching (screenshot $work/dpi_${dpi}_window.png)"

# The window's icon is the exe's: Wine hands the window class's icons to X.
icon_sizes=$(xprop -id "$window" -notype 32c _NET_WM_ICON 2> /dev/null |
             awk -F' = ' '{ n = split($2, v, ", "); i = 1; while (i + 1 <= n) { printf "%dx%d ", v[i], v[i+1]; i += 2 + v[i] * v[i+1] } }')
[[ -n $icon_sizes ]] || fail "the window carries no icon (_NET_WM_ICON)"
grep -q "cannot read the window icon" "$log" && fail "the game still looks for an icon file: $(grep -m 1 'window icon' "$log")"
say "the window's icon, from the exe: $icon_sizes"
# The whole screen, title bar and icon included, to look at.
xwd -root -silent | convert xwd:- "$work/dpi_${dpi}_screen.png" && say "the screen: $work/dpi_${dpi}_screen.png"
exit 0
