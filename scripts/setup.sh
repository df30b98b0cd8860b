#!/usr/bin/env bash
# Installs the Debian packages TORLUNE needs, when missing.
#   bash scripts/setup.sh          what building and playing need (make run)
#   bash scripts/setup.sh test     that, and the tools the tests run (make test)
#   bash scripts/setup.sh windows  cross-building for Windows and testing under Wine
#                                  (make windows, make test-windows; the native set
#                                  comes with make's own build step)
#   bash scripts/setup.sh release  the play set, and making and checking the Debian
#                                  package and the Windows exe's resources (make deb,
#                                  make release, make test-release)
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
  mingw-w64 nasm ninja-build cmake dpkg-dev icoutils
  wine wine64 zip unzip
  xvfb xdotool x11-apps imagemagick openbox
  fonts-ipafont-gothic
)

# CPack's DEB generator with dpkg-shlibdeps (which needs file), the package's
# checks, and the icon and resource tools for the Windows exe.
release_packages=(
  dpkg-dev file lintian
  desktop-file-utils appstream
  icoutils unzip
)

case "${1:-play}" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  release) packages=("${play_packages[@]}" "${release_packages[@]}") ;;
  *) echo "usage: $0 [play|test|windows|release]" >&2; exit 2 ;;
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
