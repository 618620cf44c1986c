#!/usr/bin/env bash
# Builds the game for the browser and serves its page on http://127.0.0.1:8316/.
#
# Installs what is missing (scripts/setup-debian.sh --web): the native build's
# packages, Debian's emscripten, and what building giflib and libjpeg-turbo
# from their source packages takes. Then, all under build-web/:
#   native/  a native build, for the pictures, beeps and icons it generates
#            (and, with --tests, the native replay, screenshot and read_lcd tools,
#            the room server, the friend game's test tools and the SDL game)
#   deps/    giflib, libjpeg-turbo and googletest for wasm32 (cmake/web-deps.sh)
#   page/    the page: page/index.html with tq316-speed.js, .wasm and .data,
#            and single/tq316-speed.html, everything in one file (also from file://)
#   node/    with --tests: the core's unit tests and the replay tool for node
#   page/bench/  with --bench: the browser benchmarks' program (bench/web/run.sh)
#
# Usage: scripts/web.sh [--no-serve] [--tests] [--bench] [--port N]
#
# Quirks of Debian's emscripten 3.1.6 that this script takes care of:
# - its JavaScript tools need Debian's node modules: NODE_PATH=/usr/share/nodejs;
# - programs built for node (configure checks, tests) must run as
#   `node --no-experimental-fetch`: its loader takes node's fetch for a
#   browser's and fails; CMAKE_CROSSCOMPILING_EMULATOR says so for try_run and CTest;
# - the headless backend ends a run by throwing, so the node tree is compiled
#   with -fexceptions (the page's game is not);
# - the page is our own web/index.html: emcc's `-o x.html` is not used.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=1 tests=0 bench=OFF port=8316
while [[ $# -gt 0 ]]; do
  case $1 in
    --no-serve) serve=0 ;;
    --tests) tests=1 ;;
    --bench) bench=ON ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--no-serve] [--tests] [--bench] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

# --- packages ------------------------------------------------------------------
scripts/setup-debian.sh "$([[ $tests -eq 1 ]] && echo --web-tests || echo --web)"
export NODE_PATH=/usr/share/nodejs
node_run="$(command -v node);--no-experimental-fetch"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# --- the native build's resources ------------------------------------------------
native_targets=(tq_resources)
# (and for the game against a friend: the room server, the desktop games' link
# with a bot, the native reader of the server's frames, and the SDL game with
# the window manager's helper, which play a deal against a page under Xvfb)
[[ $tests -eq 1 ]] && native_targets+=(replay screenshot read_lcd tq316-speed-server friend_client link_frames_check
                                       tq316-speed x11_wm_helper)
cmake -G Ninja -S . -B build-web/native -DCMAKE_BUILD_TYPE=Release \
      -DTQ_BUILD_SDL="$([[ $tests -eq 1 ]] && echo ON || echo OFF)" \
      -DTQ_BUILD_BENCH=OFF -DTQ_BUILD_TESTS="$([[ $tests -eq 1 ]] && echo ON || echo OFF)" >/dev/null
cmake --build build-web/native --target "${native_targets[@]}"

# --- the libraries for wasm32 ----------------------------------------------------
cmake/web-deps.sh build-web/deps

# --- the page, and the node tree ---------------------------------------------------
web_config=(-G Ninja -DCMAKE_TOOLCHAIN_FILE=$toolchain -DCMAKE_BUILD_TYPE=Release
            "-DCMAKE_CROSSCOMPILING_EMULATOR=$node_run"
            -DTQ_WEB_DEPS="$root/build-web/deps" -DTQ_HOST_BUILD="$root/build-web/native")
cmake -S . -B build-web/page "${web_config[@]}" -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=$bench >/dev/null
cmake --build build-web/page
if [[ $tests -eq 1 ]]; then
  cmake -S . -B build-web/node "${web_config[@]}" -DTQ_BUILD_TESTS=ON >/dev/null
  cmake --build build-web/node
fi

echo "The page: build-web/page/page/index.html (served); one file: build-web/page/single/tq316-speed.html"
[[ $serve -eq 1 ]] || exit 0
exec python3 web/serve.py build-web/page/page --port "$port"
