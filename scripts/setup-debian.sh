#!/usr/bin/env bash
# Installs on Debian what the other scripts need; only missing packages are
# installed, as root directly, otherwise through sudo.
#
#   setup-debian.sh               building and starting the game
#   setup-debian.sh --windows     only the Windows cross build (zip and installer)
#   setup-debian.sh --package     also building the .deb
#   setup-debian.sh --tests       everything the tests need: the game, its
#                                 packages, the Windows build under Wine
#   setup-debian.sh --sanitizers  also the sanitizer and fuzzing builds
#   setup-debian.sh --web         also the browser build (emscripten, node)
#   setup-debian.sh --web-tests   also the browser build's checks (chromium)
set -euo pipefail

# The compiler and the libraries of the native build (the resource generators
# need a native build too, even for Windows).
packages=(g++ cmake ninja-build pkg-config libturbojpeg0-dev libgif-dev zlib1g-dev)
desktop=1
[[ $# -eq 1 && $1 == --windows ]] && desktop=0
((desktop)) && packages+=(libsdl2-dev)
# The browser build: emscripten, and what building giflib and libjpeg-turbo
# from Debian's source packages takes.
web=(emscripten nodejs dpkg-dev xz-utils googletest python3)
for flag in "$@"; do
  case $flag in
    --windows) packages+=(g++-mingw-w64-x86-64 nsis) ;;
    --package) packages+=(dpkg-dev file) ;;
    --tests)
      packages+=(libgtest-dev libbenchmark-dev libjpeg62-turbo-dev xvfb xdotool imagemagick libx11-dev
                 g++-mingw-w64-x86-64 wine64 nsis dpkg-dev file lintian desktop-file-utils
                 appstream python3 weston sway grim x11-xserver-utils) ;;
    --sanitizers) packages+=(clang libclang-rt-14-dev) ;;
    --web) packages+=("${web[@]}") ;;
    --web-tests) packages+=("${web[@]}" chromium) ;;
    *) echo "usage: setup-debian.sh [--windows] [--package] [--tests] [--sanitizers] [--web] [--web-tests]" >&2
       exit 2 ;;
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
