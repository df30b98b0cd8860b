#!/usr/bin/env bash
# Installs the built game into a temporary prefix and checks what lands where.
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/torlune-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
app=net.torlune.Torlune
[[ -x $prefix/bin/torlune ]] || fail "bin/torlune missing"
[[ -x $prefix/bin/torlune-replay ]] || fail "bin/torlune-replay missing"
[[ -f $prefix/share/man/man6/torlune.6.gz ]] || fail "the manual page torlune.6 missing"
[[ -f $prefix/share/applications/$app.desktop ]] || fail "desktop file missing"
[[ -f $prefix/share/metainfo/$app.metainfo.xml ]] || fail "metainfo missing"
for n in 1 2 3; do
  [[ -f $prefix/share/torlune/media/stage/stage$n.csv ]] || fail "stage$n.csv missing"
done
if [[ -f $build/game/fonts.jpg ]]; then
  [[ -f $prefix/share/torlune/fonts.jpg ]] || fail "fonts.jpg missing"
  [[ -f $prefix/share/torlune/media/back/title.png ]] || fail "title picture missing"
fi
if [[ -d $build/game/icons ]]; then
  for size in 16 32 48 64 128 256; do
    [[ -f $prefix/share/icons/hicolor/${size}x${size}/apps/$app.png ]] || fail "icon $size missing"
  done
fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"
fi
# The replays' file type: by name and by their first bytes, opened with the game.
[[ -f $prefix/share/mime/packages/$app.xml ]] || fail "the replays' file type (share/mime/packages) missing"
grep -qx 'MimeType=application/x-torlune-replay;' "$prefix/share/applications/$app.desktop" ||
  fail "the desktop entry does not open replays"
grep -q '^Exec=torlune %f$' "$prefix/share/applications/$app.desktop" || fail "the desktop entry passes no file"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the file type"
  grep -q 'application/x-torlune-replay:\*\.torlune-replay' "$prefix/share/mime/globs2" || fail "no glob for replays"
  grep -q 'application/x-torlune-replay' "$prefix/share/mime/magic" || fail "no magic for replays"
fi
# The installed game finds its media from any working folder and quits cleanly.
starts_and_stops() {
  "$(dirname "$0")/installed_game_starts.sh" "$1" "$prefix/game.log" || fail "the installed game"
}
if [[ -f $build/game/fonts.jpg ]]; then starts_and_stops "$prefix/bin/torlune"; fi

# Debian's layout from the same build (what make deb packs): games/ and share/games/torlune.
debian=$prefix/debian
cmake --install "$build" --config Debian --prefix "$debian" >/dev/null
[[ -x $debian/games/torlune && -x $debian/games/torlune-replay ]] || fail "games/torlune or games/torlune-replay missing"
[[ ! -e $debian/bin ]] || fail "the Debian layout has a bin/"
[[ -f $debian/share/games/torlune/media/stage/stage1.csv ]] || fail "share/games/torlune/media missing"
for doc in copyright changelog.gz; do
  [[ -f $debian/share/doc/torlune/$doc ]] || fail "share/doc/torlune/$doc missing"
done
if [[ -f $build/game/fonts.jpg ]]; then starts_and_stops "$debian/games/torlune"; fi
echo "installed tree OK"
