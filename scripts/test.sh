#!/usr/bin/env bash
# Sets up, builds and runs every test: unit and scenario tests, the desktop
# window under Xvfb, installing and packing, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/quiet_home.sh
source scripts/lib/quiet_home.sh
scripts/setup-debian.sh --tests
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_BUILD_TESTS=ON -DTQ_BUILD_BENCH=ON
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"
