#!/usr/bin/env bash
# Installs what building (with --tests, testing; with --sanitizers, the
# sanitizer and fuzzing builds of scripts/reliability.sh) the game needs on
# Debian. Only missing packages are installed; as root directly, otherwise
# through sudo.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libturbojpeg0-dev libgif-dev
          libgtest-dev libbenchmark-dev)
for flag in "$@"; do
  case $flag in
    --tests) packages+=(xvfb xdotool imagemagick libx11-dev g++-mingw-w64-x86-64 wine64) ;;
    --sanitizers) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "usage: setup-debian.sh [--tests] [--sanitizers]" >&2; exit 2 ;;
  esac
done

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
