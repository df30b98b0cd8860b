#!/usr/bin/env bash
# scripts/setup.sh asks before it installs: with everything found it never
# calls apt-get; with a library missing it installs just that package; on a
# system without apt it names what is missing and still succeeds, so make goes
# on to CMake; a convert that is not ImageMagick's has it installed for the
# tests. apt-get, sudo and dpkg-query are stand-ins that write down how they
# were called.
# Usage: check_setup.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work/fake" "$work/no-apt"
calls=$work/calls.log
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

for tool in apt-get sudo dpkg-query; do
    printf '#!/bin/sh\necho "%s $*" >> "%s"\n' "$tool" "$calls" > "$work/fake/$tool"
    chmod +x "$work/fake/$tool"
done
printf '#!/bin/sh\necho "sudo $*" >> "%s"\nexec "$@"\n' "$calls" > "$work/fake/sudo"
# dpkg-query: nothing is installed as far as it knows.
printf '#!/bin/sh\necho "dpkg-query $*" >> "%s"\nexit 1\n' "$calls" > "$work/fake/dpkg-query"

# A PATH with the commands the play set is looked for with, and no apt-get.
for name in bash c++ make cmake pkg-config fc-match fc-list id; do
    real=$(command -v "$name") && ln -s "$real" "$work/no-apt/$name"
done

setup() { bash "$source_dir/scripts/setup.sh" play > "$work/out.txt" 2>&1; }

# 1. Everything found: nothing is asked of apt-get or sudo.
: > "$calls"
PATH=$work/fake:$PATH setup || fail "with everything found the setup failed: $(cat "$work/out.txt")"
grep -q "apt-get\|sudo" "$calls" && fail "with everything found apt-get or sudo was called: $(cat "$calls")"

# 2. The libraries out of pkg-config's sight: their packages, and only theirs, are installed.
: > "$calls"
PKG_CONFIG_LIBDIR=$work/empty PATH=$work/fake:$PATH setup || fail "the install step failed: $(cat "$work/out.txt")"
grep -q "^apt-get install .*libsdl2-dev" "$calls" || fail "libsdl2-dev was not installed: $(cat "$calls")"
grep -q "^apt-get install .* cmake" "$calls" && fail "cmake was installed although found: $(cat "$calls")"
grep -q "^apt-get install -o DPkg::Lock::Timeout=[1-9]" "$calls" ||
    fail "the install does not wait for another apt's lock: $(cat "$calls")"

# 2b. Another apt holding the package lists: the update waits and tries again.
mkdir -p "$work/locked"
# shellcheck disable=SC2016  # the stand-in's own $1 and $*
printf '#!/bin/sh\necho "apt-get $*" >> "%s"\nif [ "$1" = update ] && [ ! -f "%s" ]; then\n  touch "%s"\n  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2\n  exit 100\nfi\n' \
    "$calls" "$work/locked/once" "$work/locked/once" > "$work/locked/apt-get"
chmod +x "$work/locked/apt-get"
: > "$calls"
TORLUNE_APT_RETRY_SECONDS=0 PKG_CONFIG_LIBDIR=$work/empty PATH=$work/locked:$work/fake:$PATH setup ||
    fail "with the lists locked once the setup failed: $(cat "$work/out.txt")"
[[ $(grep -c "^apt-get update" "$calls") -eq 2 ]] || fail "a locked update was not tried again: $(cat "$calls")"
grep -q "^apt-get install" "$calls" || fail "after the locked update nothing was installed: $(cat "$calls")"

# 3. No apt: what is missing is named, and the setup succeeds so CMake runs next.
: > "$calls"
PKG_CONFIG_LIBDIR=$work/empty PATH=$work/no-apt setup || fail "without apt the setup failed: $(cat "$work/out.txt")"
grep -q "sdl2 (libsdl2-dev)" "$work/out.txt" || fail "without apt the missing SDL was not named: $(cat "$work/out.txt")"
[[ -s $calls ]] && fail "without apt something was still called: $(cat "$calls")"

# 4. The tests' set: a convert that is not ImageMagick's does not count; ImageMagick's does.
mkdir -p "$work/not-imagemagick" "$work/imagemagick"
printf '#!/bin/sh\necho "convert: ImageMagick is not installed here"\n' > "$work/not-imagemagick/convert"
printf '#!/bin/sh\necho "Version: ImageMagick 6.9.11-60 Q16 x86_64"\n' > "$work/imagemagick/convert"
chmod +x "$work/not-imagemagick/convert" "$work/imagemagick/convert"
for kind in not-imagemagick imagemagick; do
    : > "$calls"
    PATH=$work/$kind:$work/fake:$PATH bash "$source_dir/scripts/setup.sh" test > "$work/out.txt" 2>&1 ||
        fail "the tests' set with $kind's convert failed: $(cat "$work/out.txt")"
    installed=no
    grep -q "^apt-get install .* imagemagick" "$calls" && installed=yes
    [[ $kind == not-imagemagick && $installed == no ]] && fail "a stand-in convert kept ImageMagick out: $(cat "$calls")"
    [[ $kind == imagemagick && $installed == yes ]] && fail "ImageMagick was installed although found: $(cat "$calls")"
done

((failures == 0)) && echo "setup: installs nothing when all is found, only what is missing with apt (waiting for another apt), and names it without"
exit $((failures > 0))
