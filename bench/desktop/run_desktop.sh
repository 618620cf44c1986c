#!/usr/bin/env bash
# The Linux desktop game's whole-program figures, on X displays with no window
# manager, each beside the minimal program it is measured against (bench/baseline):
# start to title screen in the small and the large window (beside sdl_title,
# and step by step with startup_trace.so preloaded), peak memory on a 1080p and on a 4K
# screen (beside sdl_title), glyph draw (beside draw_floor), key poll, the
# computer's move timing, and CPU during a deal (beside sleep_loop).
#
# Usage: run_desktop.sh BUILD OUT DISPLAY_A DISPLAY_B DISPLAY_C DISPLAY_4K [ROUNDS]
# BUILD is a native build with tq316-speed, tq_resources, desktop_bench,
# game_probe and the baselines built; the game runs from BUILD/game (its res/
# and settings file). The `figure` and `samples` lines go to OUT/desktop-*.txt
# (and OUT/floor-*.txt), everything else to OUT/*.log. The real game runs on
# display A, which nothing else draws on (the probe reads the screen), and on
# the 4K display D for its memory; the in-process harness uses B and C. Game
# and baseline alternate: run by run for the title and the memory, and in
# ROUNDS (default 5) of 400 draws each for the glyph draw. The start-up and
# memory runs are pinned to TQ_BENCH_CPUS (see below). The 25 s CPU soak
# of the real game runs beside the level-1 deal (both are mostly asleep),
# which keeps the whole run near three minutes.
set -euo pipefail

if [[ $# != 6 && $# != 7 ]]; then
  echo "usage: run_desktop.sh BUILD OUT DISPLAY_A DISPLAY_B DISPLAY_C DISPLAY_4K [ROUNDS]" >&2
  exit 2
fi
build=$(realpath "$1")
out=$2
display_a=$3 display_b=$4 display_c=$5 display_4k=$6 rounds=${7:-5}
game_dir=$build/game
game=$game_dir/tq316-speed
probe=$build/bench/desktop/game_probe
bench=$build/bench/desktop/desktop_bench
base=$build/bench/baseline
frame=$base/title.frame
for f in "$game" "$probe" "$bench" "$game_dir/TQ316_ini.txt" "$frame" "$base/sdl_title" "$base/title_frame" \
         "$base/draw_floor" "$base/sleep_loop" "$base/picture_memory" \
         "$build/bench/desktop/libstartup_trace.so"; do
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

# The start-up runs on CPUs of their own (TQ_BENCH_CPUS, a taskset list; by
# default the last four of a machine of eight or more): the probe, the game
# and its minimal program take turns on the same cores.
pin=()
cpus=${TQ_BENCH_CPUS-}
if [[ -z ${TQ_BENCH_CPUS+set} && $(nproc) -ge 8 ]]; then cpus="$(($(nproc) - 4))-$(($(nproc) - 1))"; fi
[[ -n $cpus ]] && pin=(taskset -c "$cpus")

# summarize DIR PREFIX: the traces of bench/desktop/startup_trace.so in DIR, one
# `samples PREFIXSTEP ms ...` line per step (one sample per run), with the spans
# between them.
summarize() {
  local f
  for f in "$1"/trace.*; do
    awk -v p="$2" '$1 != "trace" { next }
      $2 ~ /^update_/ { title = $3; next }
      $2 == "last_file" { last = $3; next }
      $2 == "sleep20_end" { if (("paint" in t) && !("wait_end" in t)) t["wait_end"] = $3; next }
      $2 == "title_set" { if (!("wait_end" in t)) t["wait_end"] = $3; next }
      !($2 in t) { t[$2] = $3 }
      END { for (e in t) print p e, t[e]
            if (title != "") print p "title", title
            if (last != "") print p "last_file", last
            if (("sdl_init" in t) && ("sdl_inited" in t)) print p "sdl_init_span", t["sdl_inited"] - t["sdl_init"]
            if (("window" in t) && ("shown" in t)) print p "create_span", t["shown"] - t["window"]
            if (("paint" in t) && ("wait_end" in t)) print p "wait_after_paint", t["wait_end"] - t["paint"]
            if (("first_file" in t) && last != "") print p "pictures", last - t["first_file"]
            if (("wait_end" in t) && title != "") print p "after_wait", title - t["wait_end"] }' "$f"
  done | awk '{ v[$1] = v[$1] " " $2 } END { for (k in v) print "samples " k " ms" v[k] }'
}

# The window's client area is at (0, 0) of the screen: no window manager.
say "start to title screen, 30 runs of the game and of sdl_title each, alternately (and one warm-up)"
DISPLAY=$display_a "${pin[@]}" "$probe" title --dir "$game_dir" --client 0,0 --runs 30 --warmup 1 --frame "$frame" -- "$game" \
  --vs "$base/sdl_title" "$frame" >"$out/desktop-title.txt" 2>"$out/desktop-title.log"

# The same in the large window: a copy of the game's folder whose settings
# file asks for it, and sdl_title at the large window's client size.
say "start to title screen in the large window, 30 runs of the game and of sdl_title each, alternately"
large=$(mktemp -d)
ln -s "$game_dir/res" "$large/res"
printf '1,1' >"$large/TQ316_ini.txt"
"$base/title_frame" "$large" "$large/title.frame" >"$out/desktop-title-large.log" 2>&1
DISPLAY=$display_a "${pin[@]}" "$probe" title --dir "$large" --client 0,0 --runs 30 --warmup 1 --frame "$large/title.frame" -- "$game" \
  --vs "$base/sdl_title" "$large/title.frame" >"$out/desktop-title-large.txt" 2>>"$out/desktop-title-large.log"
rm -rf "$large"

# Where the time to the title goes: the same runs with startup_trace.so
# preloaded, which writes down when each step is reached (the game's and
# sdl_title's, alternately), summed up as `samples trace_game_STEP` and
# `samples trace_base_STEP` lines.
say "start to title step by step (startup_trace), 10 runs of the game and of sdl_title each, alternately"
trace=$(mktemp -d)
mkdir -p "$trace/game" "$trace/base"
DISPLAY=$display_a "${pin[@]}" "$probe" title --dir "$game_dir" --client 0,0 --runs 10 --warmup 0 --frame "$frame" -- \
  env LD_PRELOAD="$build/bench/desktop/libstartup_trace.so" TQ_TRACE_DIR="$trace/game" "$game" \
  --vs env LD_PRELOAD="$build/bench/desktop/libstartup_trace.so" TQ_TRACE_DIR="$trace/base" \
  "$base/sdl_title" "$frame" >"$out/desktop-trace-title.txt" 2>"$out/desktop-trace.log"
summarize "$trace/game" trace_game_ >"$out/desktop-trace.txt"
summarize "$trace/base" trace_base_ >>"$out/desktop-trace.txt"
rm -rf "$trace"

say "peak memory at the title, 5 runs of the game and of sdl_title each, on 1920 x 1080 and on 3840 x 2160"
DISPLAY=$display_a "${pin[@]}" "$probe" memory --dir "$game_dir" --client 0,0 --runs 5 --frame "$frame" -- "$game" \
  --vs "$base/sdl_title" "$frame" >"$out/desktop-memory.txt" 2>"$out/desktop-memory.log"
DISPLAY=$display_4k "${pin[@]}" "$probe" memory --dir "$game_dir" --client 0,0 --runs 5 --frame "$frame" -- "$game" \
  --vs "$base/sdl_title" "$frame" >"$out/desktop-memory-4k.txt" 2>"$out/desktop-memory-4k.log"
"$base/picture_memory" "$game_dir" >"$out/desktop-pictures.txt" 2>"$out/desktop-pictures.log"

say "glyph draws, $rounds rounds of the game's and of draw_floor's, alternately; polls"
for round in $(seq "$rounds"); do
  more=() floor_more=()
  # The slow parts once: 30 draws after 250 ms of polls each, and 1000 polls.
  [[ $round == 1 ]] && more=(--idle-draws 30 --polls 1000) floor_more=(--idle-draws 15)
  DISPLAY=$display_b "$bench" "$game_dir" --draws 400 "${more[@]}" \
    >"$out/desktop-draw-$round.txt" 2>>"$out/desktop-draw.log"
  DISPLAY=$display_b "$base/draw_floor" --draws 400 --rounds 4 "${floor_more[@]}" \
    >"$out/floor-draw-$round.txt" 2>>"$out/floor-draw.log"
done

say "CPU and memory of a level-1 deal (25 s, sleep_loop beside it) beside the computer's moves at level 1"
DISPLAY=$display_a "$probe" soak --dir "$game_dir" --client 0,0 --seconds 25 -- "$game" \
  --vs "$base/sleep_loop" >"$out/desktop-soak.txt" 2>"$out/desktop-soak.log" &
soak=$!
failed=0
DISPLAY=$display_b "$bench" "$game_dir" --level 1 --moves 10 --seed "$level1_seed" \
  >"$out/desktop-level1.txt" 2>"$out/desktop-level1.log" || { say "the level-1 run failed"; failed=1; }
wait "$soak" || { say "the CPU and memory run failed (see $out/desktop-soak.log)"; failed=1; }

say "the computer's moves at level 5"
DISPLAY=$display_c "$bench" "$game_dir" --level 5 --moves 40 --seed "$level5_seed" \
  >"$out/desktop-level5.txt" 2>"$out/desktop-level5.log" || { say "the level-5 run failed"; failed=1; }
exit "$failed"
