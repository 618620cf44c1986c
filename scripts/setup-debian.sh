#!/usr/bin/env bash
# Installs what building (and, with --tests, testing) the game needs on Debian.
# Only missing packages are installed; as root directly, otherwise through sudo.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libturbojpeg0-dev libgif-dev
          libgtest-dev libbenchmark-dev)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(xvfb xdotool imagemagick libx11-dev g++-mingw-w64-x86-64 wine64)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
