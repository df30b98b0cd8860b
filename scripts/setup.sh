#!/usr/bin/env bash
# Finds what TORLUNE needs and, on Debian or Ubuntu, installs what is missing.
#   bash scripts/setup.sh          what building and playing need (make run)
#   bash scripts/setup.sh test     that, and the tools the tests run (make test)
#   bash scripts/setup.sh windows  cross-building for Windows and testing under Wine
#                                  (make windows, make test-windows; the native set
#                                  comes with make's own build step)
#   bash scripts/setup.sh release  the play set, and making and checking the Debian
#                                  package and the Windows exe's resources (make deb,
#                                  make release, make test-release)
# Each need is looked for first (pkg-config, the command, the header, the font),
# so nothing is installed, and no password asked for, when everything is found.
# Without apt it lists what is missing and leaves the rest to CMake, whose
# error then names the library it could not find.
set -euo pipefail

# "debian-package kind name": the package that provides the need, and how to
# find it: a pkg-config module, a command, a header the compiler sees, a font
# for a language, a file, or ImageMagick's own command (some machines put a
# stand-in by the same name on the PATH that converts nothing the tests need).
play_needs=(
  "build-essential command c++"
  "build-essential command make"
  "cmake command cmake"
  "pkg-config command pkg-config"
  "libsdl2-dev pkgconfig sdl2"
  "libsdl2-image-dev pkgconfig SDL2_image"
  "libsdl2-ttf-dev pkgconfig SDL2_ttf"
  "libmpg123-dev pkgconfig libmpg123"
  "libmp3lame-dev header lame/lame.h"
  "zlib1g-dev pkgconfig zlib"
  "libpng-dev pkgconfig libpng16"
  "libfontconfig-dev pkgconfig fontconfig"
  "fontconfig command fc-match"
  "fonts-ipafont-gothic font ja"
  "python3-fonttools file /usr/lib/python3/dist-packages/fontTools"
)

# GoogleTest; a real X server with a window manager, key presses and window
# captures; clang with its sanitizer and libFuzzer runtime for the fuzz
# targets; the desktop entry and AppStream checks; valgrind for leak hunts;
# clang-format, shellcheck and the analysers cppcheck and clang-tidy for make lint;
# GNU time for the hostile files' peak memory.
test_needs=(
  "libgtest-dev pkgconfig gtest"
  "xvfb command Xvfb"
  "openbox command openbox"
  "xdotool command xdotool"
  "x11-apps command xwd"
  "x11-utils command xwininfo"
  "imagemagick imagemagick convert"
  "clang command clang"
  "libclang-rt-dev fuzzer-runtime libclang_rt.fuzzer-x86_64.a"
  "desktop-file-utils command desktop-file-validate"
  "appstream command appstreamcli"
  "valgrind command valgrind"
  "clang-format command clang-format"
  "shellcheck command shellcheck"
  "cppcheck command cppcheck"
  "clang-tidy command run-clang-tidy"
  "time file /usr/bin/time"
)

# mingw-w64 and what building the Windows libraries from Debian's sources
# takes; Wine with an X server, key presses and captures for the tests.
windows_needs=(
  "mingw-w64 command x86_64-w64-mingw32-g++-posix"
  "nasm command nasm"
  "ninja-build command ninja"
  "cmake command cmake"
  "dpkg-dev command dpkg-source"
  "wine command wine"
  "wine64 file /usr/lib/wine/wine64"
  "zip command zip"
  "unzip command unzip"
  "xvfb command Xvfb"
  "xdotool command xdotool"
  "x11-apps command xwd"
  "imagemagick imagemagick convert"
  "openbox command openbox"
  "fonts-ipafont-gothic file /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
  "icoutils command wrestool"
)

# CPack's DEB generator with dpkg-shlibdeps (which needs file), the package's
# checks, the icon and resource tools for the Windows exe, and diffoscope to
# say where two builds of a release differ.
release_needs=(
  "dpkg-dev command dpkg-shlibdeps"
  "file command file"
  "lintian command lintian"
  "desktop-file-utils command desktop-file-validate"
  "appstream command appstreamcli"
  "icoutils command wrestool"
  "unzip command unzip"
  "diffoscope-minimal command diffoscope"
)

# Debian's emscripten and what building the browser libraries from Debian's
# sources takes; Node for the replays, headless Chromium driven by Selenium for
# the page, fonttools for the font subset; Firefox (driven over WebDriver BiDi
# by the npm package puppeteer-core, which npm installs), WebKitGTK's driver
# under Xvfb, a private PulseAudio for Firefox's sound, numpy for comparing it.
web_needs=(
  "emscripten command emcc"
  "binaryen command wasm-opt"
  "nodejs file /usr/bin/nodejs"
  "cmake command cmake"
  "ninja-build command ninja"
  "dpkg-dev command dpkg-source"
  "pkg-config command pkg-config"
  "zip command zip"
  "unzip command unzip"
  "chromium command chromium"
  "chromium-driver command chromedriver"
  "python3-selenium file /usr/lib/python3/dist-packages/selenium"
  "python3-fonttools file /usr/lib/python3/dist-packages/fontTools"
  "fonts-ipafont-gothic file /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
  "npm command npm"
  "firefox-esr command firefox-esr"
  "webkit2gtk-driver command WebKitWebDriver"
  "xvfb command Xvfb"
  "pulseaudio command pulseaudio"
  "python3-numpy file /usr/lib/python3/dist-packages/numpy"
)

case "${1:-play}" in
  play) needs=("${play_needs[@]}") ;;
  test) needs=("${play_needs[@]}" "${test_needs[@]}") ;;
  windows) needs=("${windows_needs[@]}") ;;
  release) needs=("${play_needs[@]}" "${release_needs[@]}") ;;
  web) needs=("${web_needs[@]}") ;;
  *) echo "usage: $0 [play|test|windows|release|web]" >&2; exit 2 ;;
esac

found() {
  local kind=$1 name=$2
  case $kind in
    command) command -v "$name" > /dev/null 2>&1 ;;
    pkgconfig) command -v pkg-config > /dev/null 2>&1 && pkg-config --exists "$name" ;;
    header) echo "#include <$name>" | c++ -E -x c++ - > /dev/null 2>&1 ;;
    font) command -v fc-list > /dev/null 2>&1 && [[ -n $(fc-list ":lang=$name" family 2> /dev/null) ]] ;;
    fuzzer-runtime) command -v clang > /dev/null 2>&1 && [[ -f $(clang --print-runtime-dir 2> /dev/null)/$name ]] ;;
    file) [[ -e $name ]] ;;
    imagemagick) [[ $("$name" -version 2> /dev/null) == "Version: ImageMagick"* ]] ;;
    *) return 1 ;;
  esac
}

missing=() what=()
for need in "${needs[@]}"; do
  read -r package kind name <<< "$need"
  found "$kind" "$name" && continue
  what+=("$name ($package)")
  [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if ! command -v apt-get > /dev/null 2>&1 || ! command -v dpkg-query > /dev/null 2>&1; then
  echo "Not found, and no apt-get to install it with: ${what[*]}"
  echo "Install these with your system's package manager (the names above are Debian's);"
  echo "going on: CMake names any library it still cannot find."
  exit 0
fi

# Found wanting, yet installed (say, a pkg-config path set aside): apt-get cannot help.
to_install=()
for p in "${missing[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || to_install+=("$p")
done
if ((${#to_install[@]} == 0)); then
  echo "Not found although installed: ${what[*]}; going on to CMake."
  exit 0
fi

echo "Installing: ${to_install[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
. "$(dirname "$0")/apt-get.sh"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${to_install[@]}"
