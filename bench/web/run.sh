#!/usr/bin/env bash
# The browser figures: builds the page and the benchmarks' program
# (scripts/web.sh --bench), then times them in headless Chromium and prints the
# table (also written to build-web/bench-web.md).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web.sh --no-serve --tests --bench >/dev/null
python3 bench/web/bench.py build-web/page | tee build-web/bench-web.md
