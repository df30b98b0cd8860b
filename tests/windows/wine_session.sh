# shellcheck shell=bash
# The caller sets work (its scratch folder).
# shellcheck disable=SC2154
# Sourced by the window tests under Wine: a Wine session of the test's own, on
# the display the test started.
#
# Wine keeps one session (a wineserver, with explorer's desktop) per prefix
# folder, and every window of the session is made by the driver its desktop
# loaded when it started. A desktop started without a display, as a headless
# runner's is, gives every later window Wine's null driver (a 1024 x 768
# desktop, and "Couldn't create window"), however long it lingers. So the test
# runs in a copy of the prefix, whose session is new and whose every process,
# the desktop's first, starts on this display.

# Needs $work and an exported DISPLAY; the caller's cleanup calls end_wine_session.
own_wine_session() {
    local copy=$work/wineprefix
    rm -rf "$copy"
    cp -a "$WINEPREFIX" "$copy" || return 1
    export WINEPREFIX=$copy
}

end_wine_session() {
    wineserver -k 2> /dev/null
    wineserver --wait 2> /dev/null
    [[ $WINEPREFIX == "$work/wineprefix" ]] && rm -rf "$WINEPREFIX"
}
