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
#   setup-debian.sh --web-tests   also the browser build's checks (chromium, zbar-tools
#                                 to read the QR code of a room's link back, and Xvfb,
#                                 xdotool and ImageMagick for the SDL game against a page)
set -euo pipefail

# The compiler and the libraries of the native build, Boost.JSON for the
# friend game's room among them, with Boost's headers, whose Beast and Asio
# are the desktop games' link to the room server, the Windows one's too (the
# resource generators need a native build too, even for Windows), and OpenSSL
# for the Linux link's wss://.
packages=(g++ cmake ninja-build pkg-config libturbojpeg0-dev libgif-dev zlib1g-dev libboost-json1.81-dev
          libssl-dev)
desktop=1
[[ $# -eq 1 && $1 == --windows ]] && desktop=0
((desktop)) && packages+=(libsdl2-dev)
# The browser build: emscripten, and what building giflib and libjpeg-turbo
# from Debian's source packages takes.
web=(emscripten nodejs dpkg-dev xz-utils googletest python3 brotli)
for flag in "$@"; do
  case $flag in
    --windows) packages+=(g++-mingw-w64-x86-64 nsis) ;;
    --package) packages+=(dpkg-dev file) ;;
    --tests)
      packages+=(libgtest-dev libbenchmark-dev libjpeg62-turbo-dev xvfb xdotool imagemagick libx11-dev libxdamage-dev
                 g++-mingw-w64-x86-64 wine64 nsis dpkg-dev file lintian desktop-file-utils
                 appstream python3 weston sway grim x11-xserver-utils librsvg2-bin libxml2-utils
                 haproxy openssl) ;;
    --sanitizers) packages+=(clang libclang-rt-14-dev) ;;
    --web) packages+=("${web[@]}") ;;
    --web-tests) packages+=("${web[@]}" chromium zbar-tools xvfb xdotool imagemagick libx11-dev libxdamage-dev) ;;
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
# Another package manager (unattended upgrades after boot, a software centre)
# may hold apt's locks: wait for it rather than fail, for a few minutes.
lock_wait=300
apt=(apt-get -q -o DPkg::Lock::Timeout=$lock_wait)

# The pid holding one of apt's locks (read from /proc/locks, which needs no
# rights), or nothing when none is held.
lock_holder() {
  local lock dev inode id
  for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
              /var/cache/apt/archives/lock; do
    read -r dev inode < <(stat -c '%d %i' "$lock" 2>/dev/null) || continue
    # /proc/locks names a file as MAJOR:MINOR:INODE, the numbers of its device in hex.
    id=$(printf '%02x:%02x:%d' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$inode")
    awk -v id="$id" '$6 == id { print $5; exit }' /proc/locks
  done | head -n 1
}
wait_for_locks() {
  local holder waited=0
  holder=$(lock_holder)
  [[ -z $holder ]] && return 0
  echo "Waiting for another package manager to finish (process $holder holds apt's lock; up to ${lock_wait} s)..."
  while [[ -n $holder ]] && ((waited < lock_wait)); do
    sleep 2
    waited=$((waited + 2))
    holder=$(lock_holder)
  done
  [[ -z $holder ]] && echo "The lock is free after ${waited} s."
  return 0
}

wait_for_locks
"${sudo[@]}" "${apt[@]}" update
wait_for_locks
"${sudo[@]}" "${apt[@]}" install -y "${missing[@]}"
