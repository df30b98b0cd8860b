#!/usr/bin/env bash
# Builds the libraries the browser game needs (zlib, libpng, libjpeg-turbo, freetype, harfbuzz, mpg123,
# SDL2, SDL2_image, SDL2_ttf) for WebAssembly from Debian's own source packages,
# at the versions of the native -dev packages, with Debian's emscripten.
# Emscripten's own system libraries (libc, libc++, its SDL glue...) go into a
# private cache beside them, since Debian's is read-only. The result is cached
# outside the clone, keyed by the recipe's number, those versions and the
# toolchain's; one build at a time.
#
# Usage: web-deps.sh        prints the prefix holding include/ lib/ and emcache/
#                           (build the game with EM_CACHE=<prefix>/emcache EM_FROZEN_CACHE=)
# Environment: TORLUNE_CACHE (default ~/.cache/torlune), JOBS (default nproc).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
cache=${TORLUNE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torlune}
jobs=${JOBS:-$(nproc)}

say() { echo "web-deps: $*" >&2; }

# Raise it whenever the build below (or the probe) changes what it makes.
recipe=3

. "$root/scripts/deb-sources.sh"
. "$root/scripts/web-env.sh"

read_source_versions zlib1g-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev libharfbuzz-dev libmpg123-dev \
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev

toolchain_versions=$(dpkg-query -W emscripten binaryen clang-14 lld-14 2> /dev/null) ||
    { say "emscripten is not installed (scripts/web-setup.sh installs it)"; exit 1; }
open_cache web-deps "$recipe" "$toolchain_versions"
# The system libraries depend on emscripten alone: one cache per toolchain.
emcache=$cache/emscripten-$(echo "$toolchain_versions" | sha256sum | cut -c1-16)
# Debian's package ships the system libraries built, in a cache that is
# read-only; a copy of it is ours, and emscripten adds there what it lacks.
# The LTO and position-independent forms (600 MB) the game does not use.
if [[ ! -f $emcache/.copied ]]; then
    say "copying emscripten's system libraries into $emcache"
    rm -rf "$emcache" && mkdir -p "$emcache"
    tar -C /usr/share/emscripten/cache --exclude=./sysroot/lib/wasm32-emscripten/lto \
        --exclude=./sysroot/lib/wasm32-emscripten/pic --exclude=./sysroot/lib/wasm32-emscripten/lto-pic \
        -cf - . | tar -C "$emcache" -xf -
    touch "$emcache/.copied"
fi
use_emscripten_cache "$emcache"
reuse_cache
start_build web-deps
ln -s "$emcache" "$prefix/emcache"
stage=$prefix

# Static libraries; no fast-math anywhere, and no fused multiply-adds, so that
# floating point gives what it gives on the desktop. Made small (-Os): the page
# downloads them.
cflags="-Os -DNDEBUG -ffp-contract=off -ffile-prefix-map=$cache=/usr/src"

# CMake with emscripten's toolchain file into the staging prefix; ARGS after the
# source dir. The configure checks only compile: each link would start Node
# and cost a few seconds, and what they look for is in emscripten's libc.
build() {
    local name=$1 dir=$2
    shift 2
    local start=$SECONDS
    SOURCE_DATE_EPOCH=$(source_date "$name")
    export SOURCE_DATE_EPOCH
    # shellcheck disable=SC2015  # a failure of any step, the last included, ends the build
    cmake -S "$dir" -B "$work/build-$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
        -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" \
        -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
        "$@" > "$work/$name.log" 2>&1 &&
        cmake --build "$work/build-$name" -j "$jobs" >> "$work/$name.log" 2>&1 &&
        cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1 ||
        { say "$name failed (log: $work/$name.log):"; tail -n 40 "$work/$name.log" >&2; exit 1; }
    say "$name ${version_of[$name]}: $((SECONDS - start)) s"
}

# SDL2 as emscripten's own recipe builds it: its sources with SDL's own
# SDL_config_emscripten.h, no configure (hundreds of checks, each a link).
# The backends are the browser's; other folders' files compile to nothing.
build_sdl2() {
    local dir=$1 start=$SECONDS version=${version_of[libsdl2]}
    local objects=$work/build-libsdl2 folders=() folder
    for folder in "" atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power \
        render sensor stdlib thread timer video \
        audio/emscripten audio/disk audio/dummy video/emscripten video/dummy video/yuv2rgb \
        render/opengles2 render/software joystick/emscripten haptic/dummy power/emscripten \
        filesystem/emscripten timer/unix thread/generic loadso/dlopen locale/emscripten misc/emscripten \
        sensor/dummy; do
        folders+=("$dir/src/$folder")
    done
    SOURCE_DATE_EPOCH=$(source_date libsdl2)
    export SOURCE_DATE_EPOCH
    # One emcc a folder (its start-up costs more than most of SDL's files), folders side by side,
    # each named by its place in the sources, so the archive's order is the same from any build folder.
    # The inner shell expands its own arguments; any step failing ends the build.
    # shellcheck disable=SC2016,SC2015
    printf '%s\n' "${folders[@]}" |
        xargs -P "$jobs" -I{} sh -c 'out="$2/$(echo "${1#"$4"}" | md5sum | cut -c1-12)" && mkdir -p "$out" &&
                                     cd "$out" && emcc -c "$1"/*.c $3 -I"$4/include" -w' \
            sh {} "$objects" "$cflags" "$dir" > "$work/libsdl2.log" 2>&1 &&
        emar rcs "$stage/lib/libSDL2.a" "$objects"/*/*.o >> "$work/libsdl2.log" 2>&1 ||
        { say "libsdl2 failed (log: $work/libsdl2.log):"; tail -n 40 "$work/libsdl2.log" >&2; exit 1; }
    mkdir -p "$stage/include/SDL2" "$stage/lib/cmake/SDL2" "$stage/lib/pkgconfig"
    cp "$dir"/include/*.h "$stage/include/SDL2/"
    local upstream=${version%%+*}
    upstream=${upstream%%-*}
    # What SDL's own CMake build would install for SDL2_image, SDL2_ttf and the game to find it.
    cat > "$stage/lib/cmake/SDL2/SDL2Config.cmake" <<CMAKE
# SDL2 for WebAssembly, built by scripts/web-deps.sh.
get_filename_component(_sdl2_prefix "\${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(SDL2_FOUND TRUE)
set(SDL2_INCLUDE_DIRS "\${_sdl2_prefix}/include;\${_sdl2_prefix}/include/SDL2")
set(SDL2_LIBRARIES SDL2::SDL2-static)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES IMPORTED_LOCATION "\${_sdl2_prefix}/lib/libSDL2.a"
                        INTERFACE_INCLUDE_DIRECTORIES "\${SDL2_INCLUDE_DIRS}")
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
CMAKE
    cat > "$stage/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<CMAKE
set(PACKAGE_VERSION "$upstream")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CMAKE
    cat > "$stage/lib/pkgconfig/sdl2.pc" <<PC
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: sdl2
Description: Simple DirectMedia Layer, for WebAssembly
Version: $upstream
Libs: -L\${libdir} -lSDL2
Cflags: -I\${includedir} -I\${includedir}/SDL2
PC
    say "libsdl2 $version: $((SECONDS - start)) s ($(find "$objects" -name '*.o' | wc -l) files)"
}

# The system libraries, ready before the lanes below, which would queue on its lock.
start=$SECONDS
echo 'int main() { return 0; }' > "$work/empty.cpp"
emcc -O2 "$work/empty.cpp" -o "$work/empty.js" > "$work/emscripten-cache.log" 2>&1 ||
    { say "emscripten's system libraries failed:"; tail -n 40 "$work/emscripten-cache.log" >&2; exit 1; }
say "emscripten's system libraries: $((SECONDS - start)) s"

mkdir -p "$stage/lib"
build_sdl2 "$(source_dir libsdl2)"

# zlib: wasm has no shared libraries, so CMake makes its "shared" one static
# too; it keeps its own name instead of clashing with the static libz.a.
dir=$(source_dir zlib)
# Debian's tarball lacks win32/, whose resource file only carries version text.
sed -i -e 's/^ *set_target_properties(zlib zlibstatic PROPERTIES OUTPUT_NAME z)$/set_target_properties(zlibstatic PROPERTIES OUTPUT_NAME z)/' \
    -e 's/^if(NOT MINGW)$/if(FALSE)  # no win32\/zlib1.rc here/' "$dir/CMakeLists.txt"
build zlib "$dir" -DSKIP_INSTALL_FILES=ON
rm -f "$stage/lib/libzlib.a"

build libpng1.6 "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$stage"

# The game's glyph sheet (fonts.jpg) is a JPEG. Plain C: wasm has no SIMD of its
# kind. Its type sizes are wasm32's, which compile-only checks cannot measure.
build libjpeg-turbo "$(source_dir libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DCMAKE_INSTALL_DEFAULT_LIBDIR=lib \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4

build freetype "$(source_dir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$stage"

# The CMake port picks mpg123's generic floating-point decoder on wasm and
# adds no -ffast-math (its autotools build would). It calls check_type_size
# without including its module, which other platforms happen to include first;
# emscripten's check runs a program, which compile-only checks cannot: the
# sizes are wasm32's (long 4 bytes, off_t 8).
echo 'include(CheckTypeSize)' > "$work/mpg123-checks.cmake"
build mpg123 "$(source_dir mpg123)/ports/cmake" -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF \
    -DUSE_MODULES=OFF -DNETWORK=OFF -DCMAKE_PROJECT_INCLUDE="$work/mpg123-checks.cmake" \
    -DHAVE_SIZEOF_LONG=TRUE -DSIZEOF_LONG=4 -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8

build libsdl2-image "$(source_dir libsdl2-image)" \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DZLIB_ROOT="$stage"

# HarfBuzz places the game's text as the desktop's SDL_ttf does (built with it
# on Debian): without it, lines set a few pixels wider. Its traces (off) name
# their functions by __PRETTY_FUNCTION__, whose text for a template of an
# unnamed struct holds the header's full path, which this clang maps with no
# prefix map: the plain name keeps the library the same from any build folder.
dir=$(source_dir harfbuzz)
sed -i 's/^#define HB_FUNC __PRETTY_FUNCTION__$/#define HB_FUNC __func__/' "$dir/src/hb.hh"
if grep -q '__PRETTY_FUNCTION__' "$dir/src/hb.hh"; then say "harfbuzz: src/hb.hh still names __PRETTY_FUNCTION__"; exit 1; fi
build harfbuzz "$dir" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF

build libsdl2-ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_SAMPLES=OFF

# The proof: a small program using every library, run under Node.
start=$SECONDS
# shellcheck disable=SC2015  # a failure of either step ends the build
emcc -O2 "$root/scripts/web-deps-probe.c" -o "$work/probe.js" -I"$stage/include" -I"$stage/include/SDL2" \
    -L"$stage/lib" -lSDL2_ttf -lharfbuzz -lSDL2_image -lSDL2 -lfreetype -lpng16 -ljpeg -lz -lmpg123 -sNODERAWFS=1 \
    > "$work/probe.log" 2>&1 &&
    node --no-experimental-fetch "$work/probe.js" /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
    >> "$work/probe.log" 2>&1 ||
    { say "the libraries do not work together:"; tail -n 40 "$work/probe.log" >&2; exit 1; }
grep '^probe:' "$work/probe.log" | sed 's/^/web-deps: /' >&2
say "probe under Node: $((SECONDS - start)) s"

finish_build
