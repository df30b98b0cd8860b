# shellcheck shell=bash
# The caller sets game_pid and reads x_error.
# shellcheck disable=SC2154,SC2034
# Shared by the window tests (native and under Wine): a scratch folder and the
# test's own say and fail, an X server of their own with a window manager, the
# game's window found by its caption, its picture compared with the runner's,
# key presses, and the game's clean end. The caller sets `work` (the scratch
# folder) before sourcing this, calls begin_window_test, and sets `game_pid`
# once the game runs.

# A clean scratch folder (refs/ for the runner's pictures) and the game's log;
# say and fail name the test.
begin_window_test() {
    test_name=$1
    rm -rf "$work"
    mkdir -p "$work/refs"
    log=$work/torlune.log
}
say() { echo "$test_name: $*"; }
# Fails the test, showing the end of the game's output.
fail() {
    say "FAILED: $*"
    if [[ -s $log ]]; then
        echo "--- the game's output ---"
        tail -n 40 "$log"
    fi
    exit 1
}

# One fingerprint per picture: its 640 x 480 RGB pixels.
fingerprint() { convert "$1" -alpha off -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# Xvfb on a free display, 1600 x 1200 (room for the doubled 1280 x 960 window)
# unless a size is given, exported as DISPLAY. On failure returns 1 with the
# reason in x_error.
xvfb_pid=""
wm_pid=""
x_error=""
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1600x1200}x24" -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 300); do
        [[ -s $work/display ]] && break
        kill -0 "$xvfb_pid" 2> /dev/null || break
        sleep 0.1
    done
    if [[ ! -s $work/display ]]; then
        x_error="Xvfb could not start: $(tail -n 3 "$work/xvfb.log")"
        return 1
    fi
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
}

# Full screen and closing are the window manager's business, as on a desktop;
# openbox is ready once its own windows appear.
start_openbox() {
    mkdir -p "$work/config"
    XDG_CONFIG_HOME=$work/config openbox --sm-disable > "$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 300); do
        openbox_ready && return 0
        sleep 0.1
    done
    x_error="openbox did not start: $(tail -n 3 "$work/openbox.log")"
    return 1
}
openbox_ready() { kill -0 "$wm_pid" 2> /dev/null && xdotool search --class openbox > /dev/null 2>&1; }

stop_x_session() {
    [[ -n $wm_pid ]] && kill "$wm_pid" 2> /dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null
}

running() { kill -0 "$game_pid" 2> /dev/null; }

# Waits up to $1 seconds for the command after it to succeed, while the game runs.
poll() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        running || fail "the game ended early (waiting for: $*)"
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

window=""
find_window() {
    window=$(xdotool search --onlyvisible --name '^TORLUNE$' 2> /dev/null | head -n 1)
    [[ -n $window ]]
}

# The window as a picture, and the game's 640 x 480 picture cut out of its
# letterbox and brought back to one screen pixel per game pixel.
capture_window() { xwd -silent -id "$window" > "$work/window.xwd" 2> /dev/null && [[ -s $work/window.xwd ]]; }
window_picture() {
    capture_window || return 1
    local size w h scale
    size=$(convert xwd:"$work/window.xwd" -format '%w %h' info: 2> /dev/null) || return 1
    read -r w h <<< "$size"
    [[ -n $w && -n $h ]] || return 1
    scale=$((w / 640 < h / 480 ? w / 640 : h / 480))
    ((scale >= 1)) || return 1
    convert xwd:"$work/window.xwd" -gravity center -crop "$((640 * scale))x$((480 * scale))+0+0" +repage \
        -sample 640x480 -alpha off -depth 8 rgb:"$work/game.rgb" 2> /dev/null
}

# Which of the runner's pictures (screen_of: fingerprint to name) the window shows.
declare -A screen_of
seen=""
look() {
    window_picture || return 1
    seen=${screen_of[$(md5sum < "$work/game.rgb" | cut -d' ' -f1)]:-unknown}
}
showing() { look && [[ $seen == "$1" ]]; }
showing_story() { look && [[ $seen == story_* || $seen == page_0 ]]; }

# A press long enough for the game to see it, as a finger would make it.
press() {
    xdotool windowfocus --sync "$window" 2> /dev/null
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
}

# Waits up to $1 seconds for the game to end after $2 (what was done to it),
# which it must do with exit code 0.
expect_clean_exit() {
    local limit=$1 after=$2 end=$((SECONDS + $1)) status
    while running && ((SECONDS < end)); do sleep 0.2; done
    running && fail "the game did not end within ${limit}s of $after"
    wait "$game_pid"
    status=$?
    game_pid=""
    ((status == 0)) || fail "the game ended with exit code $status after $after"
}
