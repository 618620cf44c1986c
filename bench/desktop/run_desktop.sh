#!/usr/bin/env bash
# The Linux desktop game's whole-program figures, on X displays with no window
# manager: start to title screen, glyph draw, key poll, the computer's move
# timing, and CPU and peak memory during a deal.
#
# Usage: run_desktop.sh BUILD OUT DISPLAY_A DISPLAY_B DISPLAY_C
# BUILD is a native build with tq316-speed, tq_resources, desktop_bench and
# game_probe built; the game runs from BUILD/game (its res/ and settings file).
# The `figure` lines go to OUT/desktop-*.txt, everything else to OUT/*.log.
# The real game runs on display A, which nothing else draws on (the probe reads
# the screen); the in-process harness uses B and C. The 25 s CPU soak of the
# real game runs beside the level-1 deal (both are mostly asleep), which keeps
# the whole run near two and a half minutes.
set -euo pipefail

if [[ $# != 5 ]]; then
  echo "usage: run_desktop.sh BUILD OUT DISPLAY_A DISPLAY_B DISPLAY_C" >&2
  exit 2
fi
build=$(realpath "$1")
out=$2
display_a=$3 display_b=$4 display_c=$5
game_dir=$build/game
game=$game_dir/tq316-speed
probe=$build/bench/desktop/game_probe
bench=$build/bench/desktop/desktop_bench
for f in "$game" "$probe" "$bench" "$game_dir/TQ316_ini.txt"; do
  [[ -e $f ]] || { echo "run_desktop: missing $f" >&2; exit 1; }
done
mkdir -p "$out"
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

# Seeds whose deals give the computer its moves with few restarts: with no key
# pressed a deal stops moving once only the player can play, and each new deal
# costs some seven seconds before its first move (level screen, deal, turn-up,
# and a first period that only ends the turn-up). Level 1: ten moves in one
# deal, about 55 s; level 5: forty moves in four deals, about 56 s.
level1_seed=2451 level5_seed=7089

say() { echo "run_desktop: $*" >&2; }

# The window's client area is at (0, 0) of the screen: no window manager.
say "start to title screen, 20 runs (and one warm-up)"
DISPLAY=$display_a "$probe" title --dir "$game_dir" --client 0,0 --runs 20 --warmup 1 -- "$game" \
  >"$out/desktop-title.txt" 2>"$out/desktop-title.log"

say "glyph draws and polls"
DISPLAY=$display_b "$bench" "$game_dir" --draws 2000 --idle-draws 30 --polls 1000 \
  >"$out/desktop-draw.txt" 2>"$out/desktop-draw.log"

say "CPU and memory of a level-1 deal (25 s) beside the computer's moves at level 1"
DISPLAY=$display_a "$probe" soak --dir "$game_dir" --client 0,0 --seconds 25 -- "$game" \
  >"$out/desktop-soak.txt" 2>"$out/desktop-soak.log" &
soak=$!
failed=0
DISPLAY=$display_b "$bench" "$game_dir" --level 1 --moves 10 --seed "$level1_seed" \
  >"$out/desktop-level1.txt" 2>"$out/desktop-level1.log" || { say "the level-1 run failed"; failed=1; }
wait "$soak" || { say "the CPU and memory run failed (see $out/desktop-soak.log)"; failed=1; }

say "the computer's moves at level 5"
DISPLAY=$display_c "$bench" "$game_dir" --level 5 --moves 40 --seed "$level5_seed" \
  >"$out/desktop-level5.txt" 2>"$out/desktop-level5.log" || { say "the level-5 run failed"; failed=1; }
exit "$failed"
