#!/usr/bin/env bash
# Installs the Debian packages TORLUNE needs, when missing.
#   bash scripts/setup.sh          what building and playing need (make run)
#   bash scripts/setup.sh test     that, and the tools the tests run (make test)
#   bash scripts/setup.sh windows  cross-building for Windows and testing under Wine
#                                  (make windows, make test-windows; the native set
#                                  comes with make's own build step)
set -euo pipefail

play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libmpg123-dev libmp3lame-dev
  libfontconfig-dev fontconfig fonts-ipafont-gothic
)

# GoogleTest; a real X server with a window manager, key presses and window
# captures; clang with its sanitizer and libFuzzer runtime for the fuzz
# targets; the desktop entry and AppStream checks; valgrind for leak hunts.
test_packages=(
  libgtest-dev
  xvfb openbox xdotool x11-apps x11-utils imagemagick
  clang libclang-rt-dev
  desktop-file-utils appstream
  valgrind
)

# mingw-w64 and what building the Windows libraries from Debian's sources
# takes; Wine with an X server, key presses and captures for the tests.
windows_packages=(
  mingw-w64 nasm ninja-build cmake dpkg-dev
  wine wine64 zip unzip
  xvfb xdotool x11-apps imagemagick openbox
  fonts-ipafont-gothic
)

# Debian's emscripten and what building the browser libraries from Debian's
# sources takes; Node for the replays, headless Chromium driven by Selenium for
# the page, fonttools for the font subset.
web_packages=(
  emscripten binaryen nodejs cmake ninja-build dpkg-dev pkg-config zip unzip
  chromium chromium-driver python3-selenium python3-fonttools
  fonts-ipafont-gothic
)

case "${1:-play}" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  *) echo "usage: $0 [play|test|windows|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
