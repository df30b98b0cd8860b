#!/usr/bin/env bash
# One commit gives the same release from any build: the release is made again
# from a clone of the last commit in a folder of another path, with the
# Windows and browser libraries built afresh there too (a cache of its own),
# and every artefact's checksum is compared with the first release's. A
# difference fails, naming the file, with diffoscope's account of it.
#
# usage: twin_build.sh RELEASE_DIR [JOBS]
set -euo pipefail
release=$(realpath "$1")
jobs=${2:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
say() { echo "twin_build: $*"; }
fail() { echo "twin_build: FAILED: $*" >&2; exit 1; }

[[ -z $(git -C "$source_dir" status --porcelain --untracked-files=no) ]] ||
    fail "the working tree differs from its last commit, of which the twin is a clone: commit first"
[[ -f $release/SHA256SUMS ]] || fail "no SHA256SUMS in $release (make release writes it)"
twin=$(mktemp -d /tmp/torlune-twin-XXXXXX)
trap 'rm -rf "$twin"' EXIT
clone=$twin/a/longer/path/for/the/second/build/torlune
git clone -q --no-hardlinks "$source_dir" "$clone"
started=$SECONDS
# The first release's make does not lend this one its jobs or its level.
if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL TORLUNE_CACHE="$twin/cache" \
    make -C "$clone" release JOBS="$jobs" > "$twin/release.log" 2>&1; then
    tail -n 40 "$twin/release.log" >&2
    fail "the second build's make release failed"
fi
say "the second build (in $clone, its libraries built in $twin/cache) took $((SECONDS - started)) s"

second=$clone/build-release
differ=()
while read -r sum name; do
    name=${name#\*}
    twin_sum=$(awk -v name="$name" '$2 == name || $2 == "*" name { print $1 }' "$second/SHA256SUMS")
    if [[ $sum == "$twin_sum" ]]; then
        say "  $sum  $name"
    else
        differ+=("$name")
        say "  $sum  $name  DIFFERS: ${twin_sum:-missing} in the second build"
    fi
done < "$release/SHA256SUMS"
for name in "${differ[@]}"; do
    [[ -f $second/$name ]] || continue
    if command -v diffoscope > /dev/null; then
        say "diffoscope $name (the first lines):"
        timeout 600 diffoscope --text - "$release/$name" "$second/$name" 2>&1 | head -n 120 || true
    fi
done
((${#differ[@]} == 0)) || fail "the two builds differ in ${differ[*]}"
say "PASSED: both builds give the same $(wc -l < "$release/SHA256SUMS") files"
