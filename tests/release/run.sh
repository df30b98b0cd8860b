#!/usr/bin/env bash
# make test-release: checks what make release put in build-release: every
# checksum matches and every artefact is listed, the notes are this version's,
# the libraries' notices and sources (check_notices.sh), the Debian package
# (check_deb.sh) and the Windows exe's resources (check_exe.sh).
#
# usage: run.sh RELEASE_DIR VERSION
set -euo pipefail
release=$(realpath "$1")
version=$2
here=$(cd "$(dirname "$0")" && pwd)
say() { echo "test-release: $*"; }
fail() { echo "test-release: FAILED: $*" >&2; exit 1; }

[[ -f $release/SHA256SUMS ]] || fail "no SHA256SUMS in $release (make release writes it)"
(cd "$release" && sha256sum --check --strict SHA256SUMS) || fail "a checksum does not match"
for file in "$release"/*; do
    name=$(basename "$file")
    [[ $name == SHA256SUMS ]] && continue
    grep -q "  $name\$" "$release/SHA256SUMS" || fail "$name has no checksum"
    [[ $name == RELEASE-NOTES.md || $name == *"$version"* ]] || fail "$name does not carry the version $version"
done
head -n 1 "$release/RELEASE-NOTES.md" | grep -qF "# TORLUNE $version " || fail "RELEASE-NOTES.md is not about $version"
say "SHA256SUMS matches all $(wc -l < "$release/SHA256SUMS") files; RELEASE-NOTES.md is $version's"

web_zip=$release/torlune-${version}-web.zip
if [[ ! -f $web_zip ]]; then
    fail "no $(basename "$web_zip") in $release"
elif ! unzip -tq "$web_zip" > /dev/null; then
    fail "$(basename "$web_zip") is not a whole zip"
elif ! unzip -qql "$web_zip" "torlune-${version}-web/index.html" > /dev/null 2>&1; then
    fail "$(basename "$web_zip") holds no torlune-${version}-web/index.html"
else
    say "$(basename "$web_zip") unpacks whole, its page in torlune-${version}-web/"
fi
bash "$here/check_notices.sh" "$release" "$version"
bash "$here/check_exe.sh" "$release/torlune-${version}-windows-x64.zip" "$version"
bash "$here/check_deb.sh" "$release/torlune_${version}_amd64.deb" "$version"
say "PASSED"
