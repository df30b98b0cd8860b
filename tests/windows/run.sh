#!/usr/bin/env bash
# The Windows build under Wine: everything runs from an unpacked copy of the
# zip in a new, empty Wine prefix, so a DLL missing from the zip fails here.
#   0. the kit's maths against its pinned bit patterns (tests/maths_bits);
#   1. every recorded replay in the list CMake keeps (tests/replays.cmake
#      writes it to <native build>/tests/replays.list) through torlune-replay.exe, checked by the same
#      scene-change SHA-256s as the Linux runner, and their dumps compared
#      with the Linux runner's line for line;
#   2. the title, the story and every prologue page drawn by the Windows runner
#      as the Linux runner draws them (Japanese text included; see below);
#   3. a missing and a broken media file: named in the log, the game goes on;
#   4. the real game in a window (window_smoke.sh);
#   5. the window on a 144 dpi display, sized in real pixels (dpi_window.sh).
#
# Usage: run.sh WINDOWS_BUILD LINUX_GAME_DIR [REPLAY_LIST]
#   REPLAY_LIST defaults to the native build's tests/replays.list beside LINUX_GAME_DIR.
set -uo pipefail

windows_build=$(cd "$1" && pwd)
linux_game=$(cd "$2" && pwd)
replay_list=${3:-$linux_game/../tests/replays.list}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$windows_build/test-windows

say() { echo "test-windows: $*"; }
failures=0
fail() {
    say "FAILED: $*"
    failures=$((failures + 1))
}

zip=$(find "$windows_build" -maxdepth 1 -name 'torlune-*-windows-x64.zip' | head -n 1)
[[ -n $zip ]] || { say "no zip in $windows_build (make windows)"; exit 1; }
linux_runner=$linux_game/torlune-replay
[[ -x $linux_runner ]] || { say "no Linux runner in $linux_game (make build)"; exit 1; }
[[ -f $replay_list ]] || { say "no replay list $replay_list (make build writes it)"; exit 1; }

rm -rf "$work"
mkdir -p "$work/unpacked"
cmake -E chdir "$work/unpacked" cmake -E tar xf "$zip" || { say "cannot unpack $zip"; exit 1; }
game=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n 1)
say "unpacked $(basename "$zip") ($(du -k "$zip" | cut -f1) KiB) into $game"

# ---- a new, empty Wine prefix --------------------------------------------------
export WINEPREFIX=$work/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
started=$SECONDS
wineboot --init > "$work/wineboot.log" 2>&1
wineserver --wait
say "new Wine prefix in $((SECONDS - started)) s"
[[ -d $WINEPREFIX/drive_c/windows ]] || { say "wineboot made no prefix: $(tail -n 5 "$work/wineboot.log")"; exit 1; }
# The clean prefix holds no Japanese font, so the game must use the one in the zip.
if find "$WINEPREFIX/drive_c/windows/Fonts" -iname 'msgothic*' -o -iname 'meiryo*' -o -iname 'yugoth*' |
    grep -q .; then
    fail "the new Wine prefix already has a Japanese font; the shipped one would go untested"
fi

win_runner=("wine" "$game/torlune-replay.exe")
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# ---- 0. the maths, bit for bit --------------------------------------------------
# Built statically beside the package (not shipped): the same table the native
# unit test checks, so sin, cos, atan2 and fmod give the same bits on both systems.
maths_bits=$windows_build/tests/maths_bits/torlune-maths-bits.exe
if [[ ! -f $maths_bits ]]; then
    fail "no $maths_bits (make windows builds it)"
elif ! wine "$maths_bits" > "$work/maths_bits.log" 2>&1; then
    fail "the maths under Wine: $(head -c 2000 "$work/maths_bits.log")"
else
    say "$(tail -n 1 "$work/maths_bits.log" | tr -d '\r')"
fi

# ---- 1. the recorded replays ---------------------------------------------------
bash "$source_dir/tests/replays/compare_platform.sh" "$game" "$linux_game" "$replay_list" "$work" \
    "${win_runner[@]}" || fail "the replays under Wine"

# ---- 2. the pictures, Japanese text included --------------------------------------
# The opening: title (frame 200), the story, and every prologue page (Z every 20 frames).
shots_args() {
    local dir=$1 frame
    echo --shot "200:$dir/title.png"
    for frame in 300 400 500; do echo --shot "$frame:$dir/story_$frame.png"; done
    for frame in $(seq 510 20 690); do echo --shot "$frame:$dir/page_$frame.png"; done
}
{ echo 200; echo "1 Z"; echo 319; for _ in $(seq 1 9); do echo "1 Z"; echo 19; done; } > "$work/pages.txt"
mkdir -p "$work/shots/windows" "$work/shots/linux"
# shellcheck disable=SC2046
(cd "$game" && "${win_runner[@]}" --seed 1 --input "$work/pages.txt" $(shots_args "$work/shots/windows")) \
    > /dev/null 2> "$work/shots_windows.err" || fail "the Windows runner could not take the pictures"
# shellcheck disable=SC2046
(cd "$linux_game" && "$linux_runner" --seed 1 --input "$work/pages.txt" $(shots_args "$work/shots/linux")) \
    > /dev/null 2> "$work/shots_linux.err" || fail "the Linux runner could not take the pictures"
pixels() { convert "$1" -alpha off -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
# Where the two differ: the box around every differing pixel, "WxH+X+Y".
difference_box() { convert "$1" "$2" -alpha off -compose difference -composite -threshold 0 -format '%@' info:; }
ink() { convert "$1" -alpha off -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:; }
# The text the game draws at run time (not the text painted into the pictures)
# is laid out by SDL_ttf with HarfBuzz on Linux and without it in the Windows
# build, so its glyphs can sit a pixel apart. Such a picture passes when all
# its differences lie in one line of text and that line carries as much ink on
# Windows as on Linux (a missing font would leave it empty).
same=0 shifted=0 pictures=0
for linux_shot in "$work"/shots/linux/*.png; do
    name=$(basename "$linux_shot")
    windows_shot=$work/shots/windows/$name
    pictures=$((pictures + 1))
    if [[ ! -f $windows_shot ]]; then
        fail "the Windows runner saved no $name"
        continue
    fi
    if [[ $(pixels "$linux_shot") == $(pixels "$windows_shot") ]]; then
        same=$((same + 1))
        continue
    fi
    box=$(difference_box "$linux_shot" "$windows_shot")
    height=${box#*x}
    height=${height%%+*}
    linux_ink=$(ink "$linux_shot" "$box")
    windows_ink=$(ink "$windows_shot" "$box")
    if ((height <= 24)) && awk -v l="$linux_ink" -v w="$windows_ink" 'BEGIN { exit !(l > 0 && w / l > 0.9 && w / l < 1.1) }'; then
        shifted=$((shifted + 1))
        say "$name: one line of text ($box) laid out a little apart; ink $windows_ink on Windows, $linux_ink on Linux"
    else
        fail "$name differs between Windows and Linux in $box (ink $windows_ink against $linux_ink; see $work/shots)"
    fi
done
((pictures >= 14)) || fail "only $pictures pictures were taken"
grep -q "cannot find a font\|cannot open font" "$work/shots_windows.err" &&
    fail "the Windows runner found no font: $(grep font "$work/shots_windows.err" | head -n 2)"
say "pictures: $same of $pictures identical to Linux, $shifted with one line of text a pixel apart"

# ---- 3. a missing and a broken media file ------------------------------------------
faulty=$work/faulty
cp -r "$game" "$faulty"
missing_file=media/back/stage1-1.png
broken_file=media/bgm/stage.mp3
for f in "$missing_file" "$broken_file"; do
    [[ -f $faulty/$f ]] || fail "the package has no $f to break"
done
rm -f "$faulty/$missing_file"
printf 'not what it claims to be\n%.0s' $(seq 1 50) > "$faulty/$broken_file"
(cd "$faulty" && "wine" "$faulty/torlune-replay.exe" --seed 1 --stage 1 --input - --frames 600 --dump-at 599 \
    <<< $'1 Z\n120 RIGHT\n60 RIGHT X\n1 Z\n') > "$work/faulty.out" 2> "$work/faulty.err"
status=$?
if ((status != 0)); then
    fail "with a missing and a broken media file the runner ended with $status: $(tail -n 5 "$work/faulty.err")"
elif ! grep -q '"frame":599' "$work/faulty.out"; then
    fail "with broken media the game did not run to frame 599"
else
    for f in "$missing_file" "$broken_file"; do
        leaf=$(basename "$f")
        grep -q "$leaf" "$work/faulty.err" || fail "the log does not name the broken $f"
    done
    say "missing $missing_file and broken $broken_file: named in the log, the game played on to frame 599"
fi

# ---- 3c. hostile files, as tests/faults/hostile_files.py has them on Linux -------------------
# A folder, a picture declaring 30000 x 30000, a WAV at 1 Hz and a stage past its 1 MB: each
# named with its reason, the game going on; a device (NUL) as the runner's script is refused.
hostile=$work/hostile
cp -r "$game" "$hostile"
rm -f "$hostile/media/back/title.png" && mkdir "$hostile/media/back/title.png"
/usr/bin/python3 - "$hostile" <<'PYTHON'
import struct, sys, zlib
game = sys.argv[1]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
header = struct.pack(">IIBBBBB", 30000, 30000, 8, 6, 0, 0, 0)
with open(game + "/media/map/back1.png", "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IEND", b""))
fmt = struct.pack("<HHIIHH", 1, 1, 1, 2, 2, 16)
data = bytes(2 * 45000)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
with open(game + "/media/se/get_air.wav", "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", len(body)) + body)
with open(game + "/media/stage/stage1.csv", "wb") as out:
    out.truncate(2 * 1024 * 1024)
PYTHON
(cd "$hostile" && timeout 120 wine "$hostile/torlune-replay.exe" --seed 1 --stage 1 --input - --frames 90 \
    <<< $'10\n5 Z\n') > /dev/null 2> "$work/hostile.err"
status=$?
said() { grep -q "$1" "$work/hostile.err" || fail "hostile files: the log does not say \"$1\""; }
if ((status != 0)); then
    fail "hostile files: the runner ended with $status: $(tail -n 5 "$work/hostile.err")"
else
    said "media/back/title.png: is a folder, not a file"
    said "media/map/back1.png: it declares 30000 x 30000 pixels"
    said "media/se/get_air.wav: 1 frames a second, outside"
    said "media/stage/stage1.csv: is larger than 1 MB"
fi
(cd "$hostile" && timeout 60 wine "$hostile/torlune-replay.exe" --input NUL) > /dev/null 2> "$work/hostile_nul.err"
status=$?
if ((status != 2)) || ! grep -q "it is a device, not a file" "$work/hostile_nul.err"; then
    fail "hostile files: NUL as the script ended with $status: $(tail -n 3 "$work/hostile_nul.err")"
else
    say "hostile files: a folder, a declared-size bomb, a 1 Hz WAV, a 2 MB stage named and played past; NUL refused"
fi

# ---- 3b. a replay opened with the game, as dropping it on torlune.exe does -----------------
# The game plays it (until stopped here); one from another version is refused in words.
replays_dir=$source_dir/tests/replays
(cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 40 wine "$game/torlune.exe" \
    "$replays_dir/opening.torlune-replay") > "$work/opened.log" 2>&1
if ! grep -q 'watching a replay of 468 frames (0:07.80), seed 1' "$work/opened.log"; then
    fail "torlune.exe given a replay does not play it: $(tail -n 5 "$work/opened.log")"
else
    say "a replay given to torlune.exe plays"
fi
(cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 40 wine "$game/torlune.exe" \
    "$replays_dir/other_version.torlune-replay") > "$work/refused.log" 2>&1
status=$?
if ((status != 2)) || ! grep -q 'recorded with TORLUNE 0.9.0; this is TORLUNE' "$work/refused.log"; then
    fail "torlune.exe given another version's replay: status $status, $(tail -n 3 "$work/refused.log")"
else
    say "another version's replay is refused in words (status 2)"
fi

# ---- 4. the real game in a window ------------------------------------------------------
LINUX_RUNNER=$linux_runner bash "$here/window_smoke.sh" "$game" "$work/window" || fail "the window smoke test under Wine"

# ---- 5. the window at 150 % display scaling ------------------------------------------
bash "$here/dpi_window.sh" "$game" "$work/dpi" || fail "the window at 144 dpi under Wine"

if ((failures > 0)); then
    say "$failures check(s) failed"
    exit 1
fi
say "all passed"
