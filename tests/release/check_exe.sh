#!/usr/bin/env bash
# The Windows programs' resources, read back from the files in the zip with
# icoutils: the game's icon in every size from 16 to 256 pixels, a version
# resource naming the product, its version and what the program is, and the
# application manifest declaring per-monitor DPI awareness.
#
# usage: check_exe.sh ZIP VERSION
set -euo pipefail
zip=$(realpath "$1")
version=$2
work=$(mktemp -d /tmp/torlune-exe-XXXXXX)
trap 'rm -rf "$work"' EXIT

say() { echo "check_exe: $*"; }
failures=0
fail() { echo "check_exe: FAILED: $*" >&2; failures=$((failures + 1)); }

[[ $(basename "$zip") == "torlune-${version}-windows-x64.zip" ]] || fail "$zip is not named torlune-${version}-windows-x64.zip"
unzip -q "$zip" -d "$work"
folder=$work/torlune-${version}-windows-x64

for program in torlune torlune-replay; do
    exe=$folder/$program.exe
    [[ -f $exe ]] || { fail "$program.exe is not in the zip"; continue; }

    # The first icon group: Explorer, the taskbar and the window take it.
    wrestool -x -t 14 "$exe" > "$work/$program.ico" 2> /dev/null
    sizes=$(icotool -l "$work/$program.ico" 2> /dev/null | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' |
            sort -n -t x -k 1 | tr '\n' ' ')
    [[ $sizes == "16x16 32x32 48x48 64x64 128x128 256x256 " ]] || fail "$program.exe's icon has sizes \"$sizes\""
    depths=$(icotool -l "$work/$program.ico" 2> /dev/null | sed -n 's/.*--bit-depth=\([0-9]*\).*/\1/p' | sort -u | tr '\n' ' ')
    [[ $depths == "32 " ]] || fail "$program.exe's icon has bit depths \"$depths\", not 32 (with alpha) alone"
    # The 256-pixel picture is there to be taken out.
    icotool -x -w 256 -o "$work/$program-256.png" "$work/$program.ico" 2> /dev/null
    [[ -f $work/$program-256.png ]] || fail "$program.exe's icon has no 256-pixel picture"

    # The version resource's strings are UTF-16.
    wrestool -x --raw -t 16 "$exe" 2> /dev/null | iconv -f UTF-16LE -t UTF-8 2> /dev/null | tr -c '[:print:]' '\n' |
        grep -v '^$' > "$work/$program.version" || true
    for wanted in ProductName TORLUNE ProductVersion FileVersion FileDescription "$version" "$program.exe"; do
        grep -qxF -- "$wanted" "$work/$program.version" || fail "$program.exe's version resource lacks \"$wanted\""
    done
    description=$(grep -A1 -xF FileDescription "$work/$program.version" | tail -n 1)

    # The manifest (type 24, id 1: the one the loader reads).
    wrestool -x --raw -t 24 -n 1 "$exe" > "$work/$program.manifest" 2> /dev/null
    grep -q '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' "$work/$program.manifest" ||
        fail "$program.exe's manifest declares no per-monitor DPI awareness"
    grep -q '<dpiAware[^>]*>true/pm</dpiAware>' "$work/$program.manifest" ||
        fail "$program.exe's manifest lacks dpiAware true/pm for older Windows"
    say "$program.exe: icon $sizes; version $version, \"$description\"; manifest per-monitor DPI aware (v2)"
done
((failures == 0)) || exit 1
echo "check_exe: PASSED"
