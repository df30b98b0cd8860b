#!/usr/bin/env bash
# What the libraries' licences ask of the release: each zip's
# THIRD-PARTY-NOTICES.txt covers every component packaging/third-party.txt
# gives it, with the LGPL's text; the source archive holds the game's source
# and the Debian source package of every library built into a zip; the page
# links the notices; the Windows DLLs carry no debugging data and no program
# a time stamp; the package depends on nothing without its row.
#
# usage: check_notices.sh RELEASE_DIR VERSION
set -euo pipefail
release=$(realpath "$1")
version=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
components=$source_dir/tools/release/components.py
work=$(mktemp -d /tmp/torlune-notices-XXXXXX)
trap 'rm -rf "$work"' EXIT
say() { echo "check_notices: $*"; }
failures=0
fail() { echo "check_notices: FAILED: $*" >&2; failures=$((failures + 1)); }

archive=$release/torlune-${version}-source.tar.gz
[[ -f $archive ]] || { fail "no $(basename "$archive") in $release"; exit 1; }
for artefact in windows web; do
    folder=torlune-${version}-$artefact
    [[ $artefact == windows ]] && folder=torlune-${version}-windows-x64
    zip=$release/$folder.zip
    unzip -q "$zip" -d "$work/$artefact"
    notices=$work/$artefact/$folder/THIRD-PARTY-NOTICES.txt
    if [[ ! -f $notices ]]; then
        fail "$(basename "$zip") holds no THIRD-PARTY-NOTICES.txt"
        continue
    fi
    python3 "$components" check-notices "$artefact" "$notices" "$archive" --version "$version" || fail "$artefact's notices"
done

page=$work/web/torlune-${version}-web/index.html
grep -q 'href="THIRD-PARTY-NOTICES.txt"' "$page" || fail "the page has no link to THIRD-PARTY-NOTICES.txt"

windows=$work/windows/torlune-${version}-windows-x64
before=$failures
for binary in "$windows"/*.dll "$windows"/*.exe; do
    name=$(basename "$binary")
    # Read whole first: grep -q leaving early would fail the pipe.
    sections=$(x86_64-w64-mingw32-objdump -h "$binary")
    headers=$(x86_64-w64-mingw32-objdump -p "$binary")
    grep -q ' \.debug_' <<< "$sections" && fail "$name carries debugging data"
    grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970' <<< "$headers" || fail "$name carries a link time stamp"
done
((failures > before)) || say "the Windows DLLs are stripped, and no DLL or exe has a time stamp"

deb=$release/torlune_${version}_amd64.deb
mapfile -t depends < <(dpkg-deb -f "$deb" Depends | sed 's/[,|]/\n/g' | sed 's/(.*//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
python3 "$components" check deb "${depends[@]}" || fail "the package's dependencies"
((failures == 0)) || exit 1
echo "check_notices: PASSED"
