#!/usr/bin/env bash
# Sets up, builds and starts the game (in build-play/, its own build folder).
# The game starts in the folder this is run from, as an installed game would:
# its pictures and beeps come from build-play/game, and its settings from a
# TQ316_ini.txt in that folder, else ~/.config/tq316-speed/TQ316_ini.txt, else
# the build's copy of the default (build-play/game/TQ316_ini.txt, which the
# build writes anew whenever resources/TQ316_ini.txt changes).
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-debian.sh
cmake -G Ninja -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF
cmake --build build-play --target tq316-speed tq_resources
cd "$here"
exec "$root/build-play/game/tq316-speed" "$@"
