#!/usr/bin/env bash
# Builds the packages: the .deb in build-deb/ and, with --windows, the Windows
# zip and installer in build-win32/ (cross-built with MinGW-w64 and makensis).
# The .deb is built as Debian builds its packages: the system's compiler flags
# (dpkg-buildflags, hardening on), prefix /usr and the game in /usr/games.
set -euo pipefail
cd "$(dirname "$0")/.."
windows=0
for flag in "$@"; do
  case $flag in
    --windows) windows=1 ;;
    *) echo "usage: package.sh [--windows]" >&2; exit 2 ;;
  esac
done
setup=(--package)
((windows)) && setup+=(--windows)
scripts/setup-debian.sh "${setup[@]}"

(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
  export CXXFLAGS LDFLAGS
  cmake -G Ninja -S . -B build-deb -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_INSTALL_BINDIR=games -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF
)
cmake --build build-deb --target tq316-speed tq316-speed-server tq_resources tq_packaging_docs
(cd build-deb && cpack -G DEB)

if ((windows)); then
  cmake -G Ninja -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DTQ_HOST_GAME_DIR="$PWD/build-deb/game"
  cmake --build build-win32 --target package
fi
echo "Packages:"
ls -1 build-deb/*.deb
((windows)) && ls -1 build-win32/*.zip build-win32/*-win64.exe
exit 0
