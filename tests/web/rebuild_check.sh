#!/usr/bin/env bash
# A link of the same sources gives the same page, byte for byte, so that a
# rebuild with no change costs a returning player nothing but the service
# worker's check: relinks the page's program and compares the served files.
# Usage: tests/web/rebuild_check.sh BUILD_TREE   (build-web/page)
set -euo pipefail
tree=$1
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten needs its node modules
files=(page/index.html page/sw.js page/tq316-speed.js page/tq316-speed.wasm page/tq316-speed.data)
before=$(cd "$tree" && sha256sum "${files[@]}")
rm "$tree/page/tq316-speed.js"
cmake --build "$tree" >/dev/null
after=$(cd "$tree" && sha256sum "${files[@]}")
if [[ "$before" != "$after" ]]; then
  echo "FAIL: a relink of the same sources changed the page:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
echo "PASS: a relink of the same sources gives the same page"
