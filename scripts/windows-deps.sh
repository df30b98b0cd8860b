#!/usr/bin/env bash
# Builds the libraries the Windows game needs (zlib, libpng, libjpeg-turbo,
# freetype, mpg123, SDL2, SDL2_image, SDL2_ttf) from Debian's own source
# packages, at the versions of the native -dev packages, with mingw-w64.
# The result is cached outside the clone, keyed by the recipe's number, those
# versions and the compiler's, so a repeat build skips it; one build at a time.
#
# Usage: windows-deps.sh        prints the prefix holding bin/ include/ lib/
# Environment: TORLUNE_CACHE (default ~/.cache/torlune), JOBS (default nproc).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${TORLUNE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torlune}
jobs=${JOBS:-$(nproc)}

say() { echo "windows-deps: $*" >&2; }

# Raise it whenever the build below (or the toolchain file) changes what it makes.
recipe=2

. "$root/scripts/deb-sources.sh"

read_source_versions zlib1g-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev libmpg123-dev \
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev

toolchain_versions=$(dpkg-query -W gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
    mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 2> /dev/null) ||
    { say "mingw-w64 is not installed (scripts/windows-setup.sh installs it)"; exit 1; }
open_cache windows-deps "$recipe" "$toolchain_versions"
reuse_cache
start_build windows-deps
stage=$prefix

# The same DLLs from every build: the build folder's paths mapped away, no
# link time stamps, the time of the sources (SOURCE_DATE_EPOCH), stripped (the
# runtime's debugging data is a fifth of their size).
compile_flags="-ffile-prefix-map=$cache=/usr/src"
link_flags="-static-libgcc -s -Wl,--no-insert-timestamp"

# CMake with the toolchain file into the staging prefix; ARGS after the source dir.
build() {
    local name=$1 dir=$2
    shift 2
    local start=$SECONDS
    SOURCE_DATE_EPOCH=$(source_date "$name")
    export SOURCE_DATE_EPOCH
    # shellcheck disable=SC2015  # a failure of any step, the last included, ends the build
    cmake -S "$dir" -B "$work/build-$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTORLUNE_WINDOWS_PREFIX="$stage" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" \
        -DCMAKE_C_FLAGS="$compile_flags" -DCMAKE_CXX_FLAGS="$compile_flags" \
        -DCMAKE_SHARED_LINKER_FLAGS="$link_flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
        "$@" > "$work/$name.log" 2>&1 &&
        cmake --build "$work/build-$name" -j "$jobs" >> "$work/$name.log" 2>&1 &&
        cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1 ||
        { say "$name failed:"; tail -n 40 "$work/$name.log" >&2; exit 1; }
    say "$name ${version_of[$name]}: $((SECONDS - start)) s"
}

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

finish_build
