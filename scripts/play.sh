#!/usr/bin/env bash
# Sets up, builds and starts the game in its own working directory (build/game).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF
cmake --build build --target tq316-speed tq_resources
cd build/game
exec ./tq316-speed
