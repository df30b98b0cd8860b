#!/usr/bin/env bash
# Builds the libraries the Windows game needs (zlib, libpng, libjpeg-turbo,
# freetype, mpg123, SDL2, SDL2_image, SDL2_ttf) from Debian's own source
# packages, at the versions of the native -dev packages, with mingw-w64.
# The result is cached outside the clone, keyed by those versions and by this
# script and the toolchain file, so a repeat build skips it.
#
# Usage: windows-deps.sh        prints the prefix holding bin/ include/ lib/
# Environment: TORLUNE_CACHE (default ~/.cache/torlune), JOBS (default nproc).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${TORLUNE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torlune}
jobs=${JOBS:-$(nproc)}

say() { echo "windows-deps: $*" >&2; }

# The source package and version behind each native -dev package, in build order.
dev_packages=(zlib1g-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev libmpg123-dev
              libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev)
declare -A version_of
sources=()
for dev in "${dev_packages[@]}"; do
    line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev" 2> /dev/null) ||
        { say "$dev is not installed (scripts/setup.sh installs it)"; exit 1; }
    read -r name version <<< "$line"
    sources+=("$name")
    version_of[$name]=$version
done

key=$( {
    for name in "${sources[@]}"; do echo "$name ${version_of[$name]}"; done
    x86_64-w64-mingw32-gcc-posix --version | head -n 1
    cat "$0" "$toolchain"
} | sha256sum | cut -c1-16)
prefix=$cache/windows-deps-$key
if [[ -f $prefix/.complete ]]; then
    say "cached in $prefix"
    echo "$prefix"
    exit 0
fi

# ---- sources: deb-src entries copied from the machine's own deb entries --------
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

add_source_entries() {
    local list=/etc/apt/sources.list.d/torlune-deb-src.sources
    [[ -f $list ]] && return 0
    local entries="" file
    # Deb822 files: every stanza of Types: deb again as deb-src.
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file && $file != "$list" ]] || continue
        entries+=$(awk '
            function flush() { if (stanza != "" && is_deb) print stanza "\n"; stanza = ""; is_deb = 0 }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { if ($0 ~ /[ \t]deb([ \t]|$)/ && $0 !~ /deb-src/) is_deb = 1; $0 = "Types: deb-src" }
            { stanza = stanza (stanza == "" ? "" : "\n") $0 }
            END { flush() }' "$file")
        entries+=$'\n'
    done
    # One-line files: "deb ..." again as "deb-src ...".
    local oneline=""
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        oneline+=$(sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$file")
        oneline+=$'\n'
    done
    if [[ -n ${entries//[$'\n']/} ]]; then
        say "adding deb-src entries in $list"
        printf '%s\n' "$entries" | "${sudo_cmd[@]}" tee "$list" > /dev/null
    fi
    if [[ -n ${oneline//[$'\n']/} ]]; then
        say "adding deb-src lines in /etc/apt/sources.list.d/torlune-deb-src.list"
        printf '%s\n' "$oneline" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/torlune-deb-src.list > /dev/null
    fi
    "${sudo_cmd[@]}" apt-get update -qq
}

if ! apt-cache showsrc zlib > /dev/null 2>&1 || [[ -z $(apt-cache showsrc zlib 2> /dev/null) ]]; then
    add_source_entries
fi

work=$cache/windows-deps-build
# Built in place; only a finished prefix carries .complete.
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
stage=$prefix

# Fetches and unpacks NAME=VERSION. A mirror may lack an upstream tarball's
# signature (.asc) while holding everything else: then the files are unpacked
# from a copy of the .dsc without that line, dpkg-source still checking the rest.
fetch_version() {
    local name=$1 version=$2 log=$work/$1.fetch.log here=$work/src/$1
    rm -rf "$here" && mkdir -p "$here"
    (cd "$here" && apt-get source -qq "$name=$version" >> "$log" 2>&1) && return 0
    local dsc
    dsc=$(find "$here" -maxdepth 1 -name "${name}_*.dsc" | head -n 1)
    [[ -n $dsc ]] || return 1
    local missing
    missing=$(awk '/^(Files|Checksums-[A-Za-z0-9]+):/ { in_list = 1; next } /^[^ ]/ { in_list = 0 }
                   in_list && NF == 3 { print $3 }' "$dsc" | sort -u |
              while read -r file; do [[ -f $here/$file ]] || echo "$file"; done)
    [[ -n $missing ]] || return 1
    if grep -qv '\.asc$' <<< "$missing"; then return 1; fi
    say "$name $version: the mirror lacks $(echo $missing); unpacking without it"
    local trimmed=${dsc%.dsc}.trimmed.dsc
    grep -vF -f <(echo "$missing") "$dsc" > "$trimmed"
    (cd "$here" && dpkg-source -x "$(basename "$trimmed")" >> "$log" 2>&1)
}

# The exact version first; when a security update's source is no longer on
# offer, the newest offered source of the same upstream release that fetches.
fetch() {
    local name=$1 version=${version_of[$1]}
    fetch_version "$name" "$version" && return 0
    local upstream=${version%-*} candidate
    for candidate in $(apt-cache showsrc "$name" | awk '/^Version:/ { print $2 }' | sort -Vr -u); do
        [[ ${candidate%-*} == "$upstream" && $candidate != "$version" ]] || continue
        if fetch_version "$name" "$candidate"; then
            say "$name $version has no source on offer; using $candidate of the same release"
            version_of[$name]=$candidate
            return 0
        fi
    done
    say "no source for $name $version:"
    cat "$work/$name.fetch.log" >&2
    exit 1
}

source_dir() {
    find "$work/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# CMake with the toolchain file into the staging prefix; ARGS after the source dir.
build() {
    local name=$1 dir=$2
    shift 2
    local start=$SECONDS
    cmake -S "$dir" -B "$work/build-$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTORLUNE_WINDOWS_PREFIX="$stage" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" \
        -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc" \
        "$@" > "$work/$name.log" 2>&1 &&
        cmake --build "$work/build-$name" -j "$jobs" >> "$work/$name.log" 2>&1 &&
        cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1 ||
        { say "$name failed:"; tail -n 40 "$work/$name.log" >&2; exit 1; }
    say "$name ${version_of[$name]}: $((SECONDS - start)) s"
}

started=$SECONDS
for name in "${sources[@]}"; do fetch "$name"; done
say "sources fetched in $((SECONDS - started)) s"

# zlib: Debian's tarball lacks win32/, whose resource file only carries version text.
dir=$(source_dir zlib)
sed -i 's/^if(MINGW)$/if(FALSE)  # no win32\/zlib1.rc here/' "$dir/CMakeLists.txt"
build zlib "$dir" -DSKIP_INSTALL_FILES=ON

build libpng1.6 "$(source_dir libpng1.6)" -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$stage"

build libjpeg-turbo "$(source_dir libjpeg-turbo)" -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF \
    -DCMAKE_ASM_NASM_COMPILER=nasm

build freetype "$(source_dir freetype)" -DBUILD_SHARED_LIBS=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_ROOT="$stage"

build mpg123 "$(source_dir mpg123)/ports/cmake" -DBUILD_SHARED_LIBS=ON -DBUILD_PROGRAMS=OFF \
    -DBUILD_LIBOUT123=OFF

build libsdl2 "$(source_dir libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF

build libsdl2-image "$(source_dir libsdl2-image)" -DBUILD_SHARED_LIBS=ON \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DZLIB_ROOT="$stage"

build libsdl2-ttf "$(source_dir libsdl2-ttf)" -DBUILD_SHARED_LIBS=ON -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF

for name in "${sources[@]}"; do echo "$name ${version_of[$name]}"; done > "$stage/versions.txt"
touch "$stage/.complete"
rm -rf "$work"
say "built in $((SECONDS - started)) s into $prefix"
echo "$prefix"
