#!/usr/bin/env bash
# The Debian package as a player gets it: lintian finds no error and no
# hardening missing, apt-get installs it with its dependencies, the installed
# programs print the version, the installed runner plays a recorded replay from
# the installed data and passes its scene checks, the game starts from any
# folder and finds all its files, the desktop entry and AppStream metadata
# validate where they were installed, and apt-get purge leaves none of the
# package's files behind.
# It installs into this machine's /usr: run it where that is wanted (CI, a VM).
#
# usage: check_deb.sh PACKAGE.deb VERSION
set -euo pipefail
deb=$(realpath "$1")
version=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/torlune-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT

say() { echo "check_deb: $*"; }
fail() { echo "check_deb: FAILED: $*" >&2; exit 1; }
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
. "$source_dir/scripts/apt-get.sh"

[[ $(basename "$deb") == "torlune_${version}_amd64.deb" ]] || fail "$deb is not named torlune_${version}_amd64.deb"
say "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
say "depends: $(dpkg-deb -f "$deb" Depends)"

# ---- lintian: every tag shown, errors fail ----------------------------------
say "lintian $(lintian --version | awk '{print $2}'):"
lintian_status=0
lintian --display-info --fail-on error "$deb" > "$work/lintian.txt" 2>&1 || lintian_status=$?
sed 's/^/  /' "$work/lintian.txt"
[[ -s $work/lintian.txt ]] || say "  (no tags)"
((lintian_status == 0)) || fail "lintian reports errors (status $lintian_status)"
# The programs carry Debian's hardening flags (cmake/hardening.cmake).
if grep -q ' hardening-' "$work/lintian.txt"; then
    fail "lintian finds hardening missing: $(grep ' hardening-' "$work/lintian.txt" | tr '\n' ' ')"
fi

# ---- install with apt-get, which fetches the dependencies -------------------
if dpkg-query -W -f='${Status}' torlune 2> /dev/null | grep -q "ok installed"; then
    say "torlune is already installed; it is replaced and purged at the end"
fi
apt_get install -y -qq "$deb" > "$work/install.log" 2>&1 ||
    fail "apt-get install: $(tail -n 20 "$work/install.log")"
dpkg -L torlune | LC_ALL=C sort > "$work/files.txt"
trap 'apt_get purge -y -qq torlune > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
say "installed $(wc -l < "$work/files.txt") paths"

for program in /usr/games/torlune /usr/games/torlune-replay; do
    [[ -x $program ]] || fail "$program is missing"
    printed=$("$program" --version) || fail "$program --version failed"
    [[ $printed == *" $version" ]] || fail "$program --version printed \"$printed\", not $version"
done
for page in torlune torlune-replay; do
    [[ -f /usr/share/man/man6/$page.6.gz ]] || fail "no manual page $page.6"
done
[[ -d /usr/share/games/torlune/media ]] || fail "no data in /usr/share/games/torlune"

# ---- the installed runner plays a recorded replay from the installed data ----
# Started in an empty folder, so it must find /usr/share/games/torlune itself.
mkdir "$work/elsewhere"
# shellcheck disable=SC2043  # a list of one, where more replays may join
for replay in stage1_clear; do
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy cmake -DRUNNER=/usr/games/torlune-replay \
        -DGAME_DIR="$work/elsewhere" -DWORK="$work/replay-$replay" \
        -DSCRIPT="$source_dir/tests/replays/$replay.txt" -DEXPECT="$source_dir/tests/replays/$replay.expect" \
        -P "$source_dir/tests/replays/check_playthrough.cmake" > "$work/replay.log" 2>&1 ||
        fail "the installed runner's $replay replay: $(tail -n 20 "$work/replay.log")"
    say "the installed torlune-replay played $replay.txt from the installed data: every scene check passed"
done

# ---- the installed game starts from any folder and finds every file --------
why=$(bash "$source_dir/tests/installed_game_starts.sh" /usr/games/torlune "$work/game.log" "$work") ||
    fail "$why"
say "the installed game started from / and found its media, fonts and icon; Ctrl+C ended it with 0"

# ---- desktop metadata, validated where it was installed --------------------
desktop-file-validate /usr/share/applications/net.torlune.Torlune.desktop ||
    fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/net.torlune.Torlune.metainfo.xml ||
    fail "appstreamcli validate"
say "desktop-file-validate and appstreamcli validate pass"

# ---- purge: nothing of the package stays -----------------------------------
apt_get purge -y -qq torlune > "$work/purge.log" 2>&1 || fail "apt-get purge: $(cat "$work/purge.log")"
left=()
while IFS= read -r path; do
    if [[ -d $path && ! -L $path ]]; then
        # A folder may stay while it holds files or belongs to another package too
        # (base-files owns /usr/games), never empty and ours alone.
        [[ -z $(ls -A "$path") ]] && ! dpkg -S "$path" > /dev/null 2>&1 && left+=("$path (empty folder)")
    elif [[ -e $path || -L $path ]]; then
        left+=("$path")
    fi
done < "$work/files.txt"
((${#left[@]} == 0)) || fail "apt-get purge left: ${left[*]}"
dpkg-query -W -f='${Status}' torlune 2> /dev/null | grep -q "installed" && fail "dpkg still lists torlune"
say "apt-get purge left none of the package's $(wc -l < "$work/files.txt") paths"
echo "check_deb: PASSED"
