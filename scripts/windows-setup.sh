#!/usr/bin/env bash
# Installs the Debian packages that building TORLUNE for Windows and testing
# it under Wine need, when missing (the native set comes from scripts/setup.sh).
set -euo pipefail

packages=(
  mingw-w64 nasm ninja-build cmake dpkg-dev
  wine wine64 zip unzip
  xvfb xdotool x11-apps imagemagick openbox
  fonts-ipafont-gothic
)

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
