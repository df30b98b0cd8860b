#!/usr/bin/env bash
# The release's source archive: the game's source as git archive gives it
# (the last commit), and in debian-sources/ the Debian source packages, as
# fetched, of every library the Windows and the browser builds were made of
# (scripts/windows-deps.sh and scripts/web-deps.sh keep them in their
# prefixes). Sorted, owned by root, every time the commit's, gzip -n: the
# same commit and sources give the same bytes.
#
# usage: source-archive.sh OUT.tar.gz VERSION PREFIX...
set -euo pipefail
out=$1
version=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "source-archive: $*" >&2; }

if [[ -n $(git -C "$root" status --porcelain --untracked-files=no) ]]; then
    say "warning: the working tree differs from the last commit, which is what the archive holds"
fi
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
work=$(mktemp -d /tmp/torlune-source-XXXXXX)
trap 'rm -rf "$work"' EXIT
top=torlune-$version
git -C "$root" archive --format=tar --prefix="$top/" HEAD | tar -x -C "$work"
mkdir "$work/$top/debian-sources"
for prefix in "$@"; do
    [[ -d $prefix/debian-sources ]] || { say "$prefix keeps no debian-sources/ (an older build: remove it)"; exit 1; }
    cp -n "$prefix"/debian-sources/* "$work/$top/debian-sources/"
done

# What they are, and any file a .dsc names that the mirror did not have.
{
    echo "The Debian source packages of the libraries in torlune-$version's Windows"
    echo "and browser builds, as scripts/windows-deps.sh and scripts/web-deps.sh"
    echo "fetched them with apt-get source. dpkg-source -x NAME_VERSION.dsc unpacks one."
    for dsc in "$work/$top"/debian-sources/*.dsc; do
        awk '/^Files:/ { in_list = 1; next } /^[^ ]/ { in_list = 0 } in_list && NF == 3 { print $3 }' "$dsc" |
            while read -r file; do
                [[ -f $work/$top/debian-sources/$file ]] ||
                    echo "$(basename "$dsc") names $file, which the mirror did not hold: a copy of the .dsc without that line unpacks (scripts/deb-sources.sh does that)."
            done
    done
} > "$work/$top/debian-sources/README.txt"

mkdir -p "$(dirname "$out")"
tar -C "$work" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu \
    -cf - "$top" | gzip -9n > "$out"
say "$(basename "$out"): $(stat -c %s "$out") bytes, $(find "$work/$top/debian-sources" -name '*.dsc' | wc -l) Debian source packages"
