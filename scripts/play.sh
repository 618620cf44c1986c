#!/usr/bin/env bash
# Sets up, builds and starts the game (in build-play/, its own build folder),
# in the folder that holds its pictures, beeps and settings file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
cmake -G Ninja -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF
cmake --build build-play --target tq316-speed tq_resources
cd build-play/game
exec ./tq316-speed "$@"
