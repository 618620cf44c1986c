#!/usr/bin/env bash
# Every benchmark in one command: the figures against their goals, and each
# figure beside the minimal program that does the same thing (bench/baseline).
#
# Usage: scripts/bench.sh [--no-wine] [--web] [--no-setup] [--update-doc]
#                          [--displays A,B,C,4K]
#   --no-wine     leaves out the Windows build under Wine
#   --web         also times the browser build (bench/web/run.sh)
#   --no-setup    does not run scripts/setup-debian.sh --tests first
#   --update-doc  also writes the tables into docs/PERFORMANCE.md, between its
#                 "bench-table" markers (and, with --web, the browser's into
#                 docs/WEB.md, between its "bench-web" markers)
#   --displays    the four X displays to use (three of 1920 x 1080 and one of
#                 3840 x 2160, 24 bits, no window manager, nothing else drawing
#                 on the first), instead of starting Xvfb servers of its own
# Environment: TQ_BENCH_BUILD, the build folder (default build-bench);
#   TQ_BENCH_ROUNDS, the rounds of alternation for the headless games (15)
#   and the glyph draws (5); TQ_BENCH_CPUS, the CPUs (a taskset list) that
#   the start-up and memory runs are pinned to (by default the last four of a
#   machine of eight or more; empty: not pinned).
#
# Installs what is missing, builds a RelWithDebInfo tree, starts its own Xvfb
# servers unless --displays names them (three of 1920 x 1080 and one of 3840 x
# 2160, 24 bits, no window manager; ended by process id when the script
# ends), and runs: the
# micro-benchmarks (bench/micro, when built), whole_game_bench (whole games in
# virtual time, alternated with the floor of pictures kept and memory reused),
# the desktop harness (bench/desktop/run_desktop.sh) and the Wine harness
# (run_wine.sh), which run the game and its minimal program alternately.
# Prints two tables, What | median | p99 and the game beside its minimal
# program with the ratios of the medians (the goals are on those ratios,
# measured in the same run: absolute times do not carry from one machine or
# load to another), and the load average before and after; writes them as Markdown, with the
# machine, its load and the revision, to <build>/bench-table.md; every
# program's own output stays in <build>/bench-out. Benchmarks, not tests: a
# missed goal does not fail the script; a part that cannot run does, after the
# tables (whose figures from that part are "-"). About five minutes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wine=1 web=0 setup=1 update_doc=0 displays=""
usage="usage: scripts/bench.sh [--no-wine] [--web] [--no-setup] [--update-doc] [--displays A,B,C,4K]"
while [[ $# -gt 0 ]]; do
  case $1 in
    --no-wine) wine=0 ;;
    --web) web=1 ;;
    --no-setup) setup=0 ;;
    --update-doc) update_doc=1 ;;
    --displays) [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }; displays=$2; shift ;;
    --displays=*) displays=${1#--displays=} ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
if [[ -n $displays ]]; then
  IFS=, read -r display_a display_b display_c display_4k extra <<<"$displays"
  if [[ -z $display_4k || -n $extra ]]; then echo "--displays takes four displays: A,B,C,4K" >&2; exit 2; fi
fi
rounds=${TQ_BENCH_ROUNDS:-}
build=${TQ_BENCH_BUILD:-$root/build-bench}
out=$build/bench-out
table_md=$build/bench-table.md
started=$SECONDS
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# The revision measured is the one built, at the start.
revision=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
[[ -n $(git -C "$root" status --porcelain 2>/dev/null) ]] && revision+=" with local changes"

say() { echo "bench: $*" >&2; }
# shellcheck source=scripts/lib/wait.sh
source "$root/scripts/lib/wait.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$root/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/doc.sh
source "$root/scripts/lib/doc.sh"

xvfb_pids=()
cleanup() {
  end_process "${xvfb_pids[@]}"
  rm -f "$out"/display.*
}
trap cleanup EXIT

# --- set-up and build ----------------------------------------------------------------
if [[ $setup == 1 ]]; then
  say "installing what is missing"
  "$root/scripts/setup-debian.sh" --tests
fi
say "building RelWithDebInfo in $build"
mkdir -p "$build"
rm -rf "$out"
mkdir -p "$out"
cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
targets=(tq316-speed tq_resources whole_game_bench desktop_bench game_probe startup_trace
         baseline_frame title_frame sdl_title draw_floor sleep_loop picture_memory)
for t in micro_bench micro_bench_sdl; do
  ninja -C "$build" -t targets all 2>/dev/null | grep -q "^$t:" && targets+=("$t")
done
ninja -C "$build" -j"${TQ_BENCH_JOBS:-4}" "${targets[@]}" >"$out/build.log" 2>&1 || { tail -n 30 "$out/build.log" >&2; exit 1; }

# --- X servers -----------------------------------------------------------------------
# start_xvfb NAME VARIABLE [SIZE]: a server of our own (1920x1080 unless SIZE),
# its display put in VARIABLE.
start_xvfb() {
  local started=0
  xvfb_start "$out/display.$1" "${3:-1920x1080}x24" && started=1
  xvfb_pids+=("$xvfb_pid")
  [[ $started == 1 ]] || { say "Xvfb did not start: $(xvfb_why "$out/display.$1")"; exit 1; }
  printf -v "$2" '%s' "$xvfb_display"
}
if [[ -z $displays ]]; then
  display_a="" display_b="" display_c="" display_4k=""
  start_xvfb a display_a
  start_xvfb b display_b
  start_xvfb c display_c
  start_xvfb 4k display_4k 3840x2160
  say "Xvfb on $display_a, $display_b and $display_c; 4K on $display_4k"
else
  say "the displays given: $display_a, $display_b and $display_c; 4K on $display_4k"
fi

# --- runs ----------------------------------------------------------------------------
# A part that fails is named at the end; the table then shows "-" for its figures.
failed=()
micro=()
if [[ -x $build/bench/micro/micro_bench ]]; then
  say "micro_bench"
  "$build/bench/micro/micro_bench" --benchmark_format=csv >"$out/micro.csv" 2>"$out/micro.log" &&
    micro+=("$out/micro.csv") || failed+=(micro_bench)
fi
if [[ -x $build/bench/micro/micro_bench_sdl ]]; then
  say "micro_bench_sdl"
  DISPLAY=$display_b SDL_VIDEODRIVER=x11 "$build/bench/micro/micro_bench_sdl" "$build/game" \
    --benchmark_format=csv >"$out/micro_sdl.csv" 2>"$out/micro_sdl.log" &&
    micro+=("$out/micro_sdl.csv") || failed+=(micro_bench_sdl)
fi

# Whole games in processes of their own, alternately: the game as a player's
# process runs it, the floor (pictures kept, memory reused), and the game with
# only the memory reused (the allocator keeps what it freed).
wg_rounds=${rounds:-15}
say "whole_game_bench, $wg_rounds rounds of the game, its floor and the game with memory reused"
reuse=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=33554432
: >"$out/whole_game.csv"
wg_failed=0
for _ in $(seq "$wg_rounds"); do
  for run in "WholeGame -" "WholeGameKept -" "WholeGame $reuse"; do
    read -r b tunables <<<"$run"
    [[ $tunables == - ]] && tunables=""
    GLIBC_TUNABLES=$tunables "$build/bench/whole_game_bench" --benchmark_filter="^$b\$" \
      --benchmark_repetitions=2 --benchmark_min_time=0.05 --benchmark_format=csv 2>>"$out/whole_game.log" |
      sed "s/^\"WholeGame\",/\"WholeGame${tunables:+Reused}\",/" >>"$out/whole_game.csv" || wg_failed=1
  done
done
# One sample per repetition: the mean CPU time of the games in it, and of their
# start-up and play.
awk -F, '/^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
  { n = $1; gsub(/"/, "", n)
    p = n == "WholeGame" ? "game" : n == "WholeGameKept" ? "kept" : n == "WholeGameReused" ? "reused" : ""
    if (p == "") next
    all[p] = all[p] " " $(col["cpu_time"]); su[p] = su[p] " " $(col["startup_ms"]); pl[p] = pl[p] " " $(col["play_ms"]) }
  END { for (p in all) { print "samples " p "_ms ms" all[p]; print "samples " p "_startup_ms ms" su[p]
                         print "samples " p "_play_ms ms" pl[p] } }' "$out/whole_game.csv" >"$out/whole-game.txt"
[[ $wg_failed == 0 && -s $out/whole-game.txt ]] || failed+=(whole_game_bench)

"$root/bench/desktop/run_desktop.sh" "$build" "$out" "$display_a" "$display_b" "$display_c" \
  "$display_4k" "${rounds:-5}" || failed+=(desktop)
if [[ $wine == 1 ]]; then
  "$root/bench/desktop/run_wine.sh" "$build" "$out" "$display_a" || failed+=(wine)
fi
if [[ $web == 1 ]]; then
  say "the browser build (bench/web/run.sh)"
  "$root/bench/web/run.sh" >"$out/web.log" 2>&1 || failed+=(web)
fi

# --- the tables ----------------------------------------------------------------------
# The tables' layout for scripts/lib/stats.py, which pools the samples of the
# output files and writes the figures: the game's own; the game beside its
# minimal program (the goals are on the ratio of the medians, measured in the
# same run); the start to title step by step; the micro-benchmarks.
layout() {
  local level period
  echo "text|Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $machine (shared: load average"
  echo "text|$load_before at the start, $load_after at the end); revision $revision; RelWithDebInfo;"
  if [[ -z $displays ]]; then
    echo "text|Xvfb 1920 x 1080 x 24 (and 3840 x 2160 x 24 for the 4K row) with no window manager."
  else
    echo "text|the X displays $displays (the last for the 4K row), with no window manager."
  fi
  cat <<'TABLE'
text|p99 is the nearest-rank 99th percentile: the largest sample when there are fewer
text|than 100. n counts samples.
text|
table|What|median|p99
dist|whole-game.txt|game_ms|A whole five-level game, headless, virtual time: CPU per game|1
dist|whole-game.txt|game_startup_ms|- of which start-up (the Program made, StartUp)|1
dist|whole-game.txt|game_play_ms|- of which play, from the title to the title again|1
dist|desktop-title.txt|title_ms|Process start to title screen drawn, SDL under Xvfb, small window|1
dist|desktop-title-large.txt|title_ms|- the same, large window|1
value|desktop-draw-*.txt|startup_ms|- compare: Program::StartUp alone, in desktop_bench|1
value|desktop-draw-*.txt|startup_sleep_ms|- of that, asleep waiting for the first paint (steps of up to 20 ms)|0
value|desktop-draw-*.txt|first_paint_ms|- the first paint came, after the start of StartUp|1
value|desktop-draw-*.txt|ready_seen_ms|- and the wait saw it, after the start of StartUp|1
dist|desktop-draw-*.txt|draw_us|A glyph draw shown in the window, SDL|1
dist|desktop-draw-*.txt|idle_draw_us|- the same after 250 ms of polls only (window thread idle)|1
dist|desktop-draw-*.txt|poll_ms|The 5 ms poll, sleep(5) + readKey, SDL|3
dist|desktop-level1.txt|loop_l1_ms|A pass of the play loop between moves, level-1 deal|3
dist|desktop-level5.txt|loop_l5_ms|A pass of the play loop between moves, level-5 deal|3
TABLE
  # The computer's period: 4500 ms at level 1, 500 ms at level 5.
  for level in 1 5; do
    [[ $level == 1 ]] && period=4500 || period=500
    cat <<TABLE
dist|desktop-level$level.txt|late_l${level}_ms|The computer's move on the screen after its period ($period ms), level $level: lateness|2
dist|desktop-level$level.txt|noticed_l${level}_ms|- of which until the poll that found the period over woke|2
dist|desktop-level$level.txt|shown_l${level}_ms|- of which from there to the move's first glyph shown|2
TABLE
  done
  cat <<'TABLE'
cpu|desktop-soak.txt|cpu_pct|CPU of the game in a level-1 deal, no key pressed, % of one core
value|desktop-soak.txt|hwm_mib|Peak resident memory (VmHWM) after start-up and 25 s of a deal|1
TABLE
  [[ $wine == 1 ]] && cat <<'TABLE'
dist|wine-title.txt|title_ms|Wine: process start to title screen drawn, Wine server up|1
value|wine-soak.txt|soak_title_ms|- the same from cold: no Wine server running (one run)|1
dist|wine-title.txt|wine_start_ms|- compare: Wine starting and ending `cmd /c exit`|1
value|wine-draw.txt|startup_ms|- compare: Program::StartUp alone, in desktop_bench.exe (one run)|1
value|wine-draw.txt|startup_sleep_ms|- of that, asleep waiting for the first paint (steps of up to 20 ms)|0
value|wine-draw.txt|first_paint_ms|- the first paint came, after the start of StartUp|1
value|wine-draw.txt|ready_seen_ms|- and the wait saw it, after the start of StartUp|1
dist|wine-draw.txt|draw_us|Wine: a glyph draw shown in the window|1
dist|wine-draw.txt|idle_draw_us|- the same after 250 ms of polls only|1
dist|wine-draw.txt|poll_ms|Wine: the 5 ms poll, Sleep(5) + readKey|3
cpu|wine-soak.txt|cpu_pct|Wine: CPU of the game's process in a level-1 deal
dist|wine-soak.txt|cpu_tree_pct|- the game and every Wine process, 1-s windows (see wine-soak.txt)|2
value|wine-soak.txt|hwm_mib|Wine: peak resident memory of the game's process|1
value|wine-soak.txt|hwm_tree_mib|Wine: peak resident memory, the game and every Wine process, summed|1
TABLE
  cat <<TABLE
text|
text|Each figure beside its minimal program (bench/baseline), run in the same
text|run and alternated with the game (A B A B ...): run by run for the start to
text|title and the memory, in rounds of 400 draws for the glyph draw, process by
text|process ($wg_rounds rounds of two repetitions) for the headless games, in
text|the same 1-second windows for the CPU. n is the game's count, then the
text|minimal program's. Goals are on the ratio of the medians, both measured in
text|this run; none is on an absolute time, which moves with the machine and its load.
text|
table|Figure|game: median|p99|minimal program|its median|p99|ratio of medians|ratio of p99s|goal|met?
short|Figure|game|p99|minimal program|its median|p99|ratio|ratio p99|goal|met?
TABLE
  cat <<'TABLE'
beside|Process start to title screen drawn, SDL under Xvfb, small window|desktop-title.txt|title_ms|desktop-title.txt|base_title_ms|sdl_title: the same hints, window and frame, no Compose table|1|1.35
beside|Process start to title screen drawn, SDL under Xvfb, large window|desktop-title-large.txt|title_ms|desktop-title-large.txt|base_title_ms|sdl_title: the same, at the large window's size|1|1.35
TABLE
  [[ $wine == 1 ]] && cat <<'TABLE'
beside|Process start to title screen drawn, Wine server up|wine-title.txt|title_ms|wine-title.txt|base_title_ms|win32_title.exe: the same class, styles and frame|1|1.5
TABLE
  cat <<'TABLE'
memory|Peak resident memory at the title, 1920 x 1080 screen|desktop-memory.txt
memory|Peak resident memory at the title, 3840 x 2160 screen|desktop-memory-4k.txt
beside|A glyph draw shown in the window, SDL, against the design's two-thread hand-off|desktop-draw-*.txt|draw_us|floor-draw-*.txt|handoff_us|draw_floor: BackBuffer, user event, window thread|1|-
beside|- against the window's own thread drawing (no hand-off)|desktop-draw-*.txt|draw_us|floor-draw-*.txt|same_us|draw_floor: the window's thread updates a 32 x 32 rectangle|1|-
beside|- against drawing from the game thread, its own X connection, MIT-SHM|desktop-draw-*.txt|draw_us|floor-draw-*.txt|direct_shm_us|draw_floor: XShmPutImage + XSync|1|-
beside|- against the same with a plain XPutImage|desktop-draw-*.txt|draw_us|floor-draw-*.txt|direct_put_us|draw_floor: XPutImage + XSync|1|-
beside|- after 250 ms of polls only, against the hand-off|desktop-draw-*.txt|idle_draw_us|floor-draw-*.txt|idle_handoff_us|draw_floor: the hand-off, after 250 ms|1|-
beside|- after 250 ms of polls only, against the game thread's own connection|desktop-draw-*.txt|idle_draw_us|floor-draw-*.txt|idle_direct_us|draw_floor: MIT-SHM, after 250 ms|1|-
beside|CPU in a level-1 deal, no key pressed, 1-s windows side by side|desktop-soak.txt|cpu_pct|desktop-soak.txt|base_cpu_pct|sleep_loop: a bare 5 ms sleep loop|2|1.1
beside|Headless whole game, CPU per game (repetitions)|whole-game.txt|game_ms|whole-game.txt|kept_ms|the same games, pictures kept, memory reused|2|-
beside|- start-up|whole-game.txt|game_startup_ms|whole-game.txt|kept_startup_ms|the same, kept and reused|2|-
beside|- play|whole-game.txt|game_play_ms|whole-game.txt|kept_play_ms|the same, kept and reused|2|1.1
beside|- against the game with only its memory reused|whole-game.txt|game_ms|whole-game.txt|reused_ms|GLIBC_TUNABLES: freed memory kept|2|-
text|
text|The start to title step by step, in ms after exec (medians): the same runs
text|with bench/desktop/startup_trace.so preloaded, the game's and sdl_title's
text|alternately.
text|
table|Step|game|sdl_title
short|Step (ms after exec)|game|sdl_title
step|loaded|the executable loaded (the preloaded library's constructor)
step|sdl_init|SDL_Init called (the game: on the window thread)
step|sdl_inited|SDL_Init returned
step|sdl_init_span|- SDL_Init's part
step|window|SDL_CreateWindow returned
step|shown|SDL_ShowWindow called
step|create_span|- from the window made to its showing (the game: the BackBuffer made)
step|paint|the first paint (first window update)
step|wait_end|the start-up's wait for the first paint ended (the window set-up's first call)
step|wait_after_paint|- the wait's part: from the first paint to the wait's end
step|first_file|the first picture file opened
step|last_file|the last picture file opened
step|pictures|- from the first picture file to the last
step|title|the title's last glyph shown (the last window update)
step|after_wait|- from the wait's end to the title
TABLE
  if [[ ${#micro[@]} -gt 0 ]]; then
    echo "text|"
    echo "table|Micro-benchmark|time|CPU"
    for csv in "${micro[@]}"; do
      # The SDL window's CPU is the game thread's alone.
      if [[ $csv == */micro_sdl.csv ]]; then echo "micro|$csv|SDL window: "; else echo "micro|$csv"; fi
    done
  fi
}
cpu_model=$(grep -m 1 '^model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
machine="$cpu_model, $(nproc) cores, $(uname -sr)"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
tables=$(layout | python3 "$root/scripts/lib/stats.py" bench "$out" "$table_md") ||
  { say "the tables could not be made"; exit 1; }

if [[ $update_doc == 1 ]]; then
  doc=$root/docs/PERFORMANCE.md
  if doc_put "$doc" '^<!-- bench-table begin' '^<!-- bench-table end' "$table_md"; then
    say "wrote the tables into $doc"
  else
    say "no bench-table markers in $doc: not updated"
  fi
  web_md=$root/build-web/bench-web.md
  web_doc=$root/docs/WEB.md
  if [[ $web == 1 && -s $web_md ]]; then
    if doc_put "$web_doc" '^<!-- bench-web begin' '^<!-- bench-web end' "$web_md"; then
      say "wrote the browser's tables into $web_doc"
    else
      say "no bench-web markers in $web_doc: not updated"
    fi
  fi
fi

echo "$tables"
echo
[[ $web == 1 && -s $root/build-web/bench-web.md ]] && { echo; cat "$root/build-web/bench-web.md"; }
echo "Machine: $machine; load $load_before, then $load_after. Table: $table_md; outputs: $out. $((SECONDS - started)) s."
if [[ ${#failed[@]} -gt 0 ]]; then
  say "these parts failed (see their logs in $out): ${failed[*]}"
  exit 1
fi
