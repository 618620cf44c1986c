#!/usr/bin/env bash
# The browser build's checks, as CI runs them: the build (scripts/web.sh, which
# installs what it needs), the core's unit tests for wasm32 under node, the
# wasm replay traces against the native ones, a relink that must give the same
# page, the page's reader of the friend game's frames and its QR codes, the
# page in headless Chromium, and the game against a friend on two pages and
# the room server, then the SDL game under Xvfb against a page.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web.sh --no-serve --tests
ctest --test-dir build-web/node --output-on-failure --no-tests=error -j"$(nproc)"
native=build-web/native
tests/web/replay_check.sh "$native/tools/replay" build-web/node/tools/replay.js "$native/game"
tests/web/rebuild_check.sh build-web/page
python3 tests/web/link_reader_check.py "$native/tests/web/link_frames_check"
python3 tests/web/qr_check.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$native/game" && ../tools/screenshot --seed 1 --at 1000 --out "$work/title.png" &&
   ../tools/screenshot --seed 1 --at 1000 --large --out "$work/title-large.png")
python3 tests/web/browser_check.py build-web/page/page build-web/page/single/tq316-speed.html \
  "$native/tools/read_lcd" "$work/title.png" "$work/title-large.png" "$native/tools/replay" "$native/game"
python3 tests/web/friend_check.py build-web/page/page "$native/src/server/tq316-speed-server" \
  "$native/tools/read_lcd" "$native/tools/friend_client" "$native/game/tq316-speed" "$native/tests/sdl/x11_wm_helper"
