#!/usr/bin/env bash
# Every benchmark in one command, and one table of the figures against their goals.
#
# Usage: scripts/bench.sh [--no-wine] [--no-setup]
#   --no-wine   leaves out the Windows build under Wine
#   --no-setup  does not run scripts/setup-debian.sh --tests first
# Environment: TQ_BENCH_BUILD, the build folder (default build-bench).
#
# Installs what is missing, builds a RelWithDebInfo tree, starts its own Xvfb
# servers (1920 x 1080, 24 bits, no window manager; ended by process id when
# the script ends), and runs: the micro-benchmarks (bench/micro, when built),
# whole_game_bench (whole games in virtual time), the desktop harness
# (bench/desktop/run_desktop.sh) and the Wine harness (run_wine.sh). Prints
# the table What | median | p99 | goal | met? and writes it as Markdown, with
# the machine and the date, to <build>/bench-table.md; every program's own
# output stays in <build>/bench-out. Benchmarks, not tests: a missed goal does
# not fail the script; a part that cannot run does, after the table (whose
# figures from that part are "-"). About four minutes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wine=1 setup=1
for arg in "$@"; do
  case $arg in
    --no-wine) wine=0 ;;
    --no-setup) setup=0 ;;
    *) echo "usage: scripts/bench.sh [--no-wine] [--no-setup]" >&2; exit 2 ;;
  esac
done
build=${TQ_BENCH_BUILD:-$root/build-bench}
out=$build/bench-out
table_md=$build/bench-table.md
started=$SECONDS

say() { echo "bench: $*" >&2; }

xvfb_pids=()
cleanup() {
  local pid
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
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
targets=(tq316-speed tq_resources whole_game_bench desktop_bench game_probe)
for t in micro_bench micro_bench_sdl; do
  ninja -C "$build" -t targets all 2>/dev/null | grep -q "^$t:" && targets+=("$t")
done
ninja -C "$build" "${targets[@]}" >"$out/build.log" 2>&1 || { tail -n 30 "$out/build.log" >&2; exit 1; }

# --- X servers -----------------------------------------------------------------------
# start_xvfb NAME VARIABLE: a server of our own, its display put in VARIABLE.
# Each picks a free display and writes its number once it is ready.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$out/display.$1" \
    >"$out/xvfb-$1.log" 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do
    [[ -s $out/display.$1 ]] && break
    sleep 0.1
  done
  [[ -s $out/display.$1 ]] || { say "Xvfb did not start: $(cat "$out/xvfb-$1.log")"; exit 1; }
  printf -v "$2" ':%s' "$(head -n 1 "$out/display.$1")"
}
display_a="" display_b="" display_c=""
start_xvfb a display_a
start_xvfb b display_b
start_xvfb c display_c
say "Xvfb on $display_a, $display_b and $display_c"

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

say "whole_game_bench"
if "$build/bench/whole_game_bench" --benchmark_repetitions=20 --benchmark_min_time=0.05 \
     --benchmark_format=csv >"$out/whole_game.csv" 2>"$out/whole_game.log"; then
  # One sample per repetition: the mean CPU time of the games in it.
  for b in WholeGame StartUp; do
    awk -F, -v b="\"$b\"" '$1 == b { print $4 }' "$out/whole_game.csv" | sort -g |
      awk -v b="$b" '{ v[NR] = $1 }
        END { r = int(NR * 0.99); if (r < NR * 0.99) r++;
              printf "figure %s %.3f %.3f %d ms %.3f\n", b, v[int((NR + 1) / 2)], v[r], NR, v[NR] }'
  done >"$out/whole-game.txt"
else
  failed+=(whole_game_bench)
fi

"$root/bench/desktop/run_desktop.sh" "$build" "$out" "$display_a" "$display_b" "$display_c" ||
  failed+=(desktop)
if [[ $wine == 1 ]]; then
  "$root/bench/desktop/run_wine.sh" "$build" "$out" "$display_a" || failed+=(wine)
fi

# --- the table -----------------------------------------------------------------------
# fig FILE NAME: "median p99 count unit max" of a figure line, or "- - 0 - -".
fig() {
  local line
  line=$(grep -h "^figure $2 " "$out/$1" 2>/dev/null | tail -n 1 || true)
  if [[ -n $line ]]; then cut -d' ' -f3- <<<"$line"; else echo "- - 0 - -"; fi
}
# num VALUE DIGITS: the value rounded, or "-".
num() { if [[ $1 == - ]]; then echo -; else printf "%.${2}f" "$1"; fi; }
# le VALUE LIMIT: yes, no, or - when nothing was measured.
le() { if [[ $1 == - ]]; then echo -; else awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "yes" : "no" }'; fi; }

rows=()
# row WHAT MEDIAN P99 UNIT DIGITS GOAL MET
row() {
  local median=- p99=-
  [[ $2 != - ]] && median="$(num "$2" "$5") $4"
  [[ $3 != - ]] && p99="$(num "$3" "$5") $4"
  rows+=("$1|$median|$p99|$6|$7")
}
# dist FILE NAME WHAT DIGITS LIMIT GOAL-STAT: a distribution against a goal on its
# median or p99 (GOAL-STAT is median or p99; LIMIT - for no goal).
dist() {
  local median p99 n unit limit=$5 goal=- met=-
  read -r median p99 n unit _ <<<"$(fig "$1" "$2")"
  [[ $n == 0 ]] && n="?"
  if [[ $limit != - ]]; then
    goal="≤ $limit $unit ($6)"
    if [[ $6 == median ]]; then met=$(le "$median" "$limit"); else met=$(le "$p99" "$limit"); fi
  fi
  row "$3 (n = $n)" "$median" "$p99" "$unit" "$4" "$goal" "$met"
}
# value FILE NAME WHAT DIGITS LIMIT: one measured value against a goal.
value() {
  local v p99 n unit goal=- met=-
  read -r v p99 n unit _ <<<"$(fig "$1" "$2")"
  if [[ $5 != - ]]; then goal="≤ $5 $unit"; met=$(le "$v" "$5"); fi
  row "$3" "$v" - "$unit" "$4" "$goal" "$met"
}
# cpu FILE WHAT: CPU in 1-second windows, against the goal on the average.
cpu() {
  local median p99 n unit avg
  read -r median p99 n unit _ <<<"$(fig "$1" "$2")"
  read -r avg _ <<<"$(fig "$1" cpu_avg_pct)"
  row "$3, 1-s windows (n = $n); average $(num "$avg" 2) %" "$median" "$p99" % 2 "≤ 2 % (average)" "$(le "$avg" 2)"
}

dist whole-game.txt WholeGame "A whole five-level game, headless, virtual time: CPU per game" 1 20 median
dist whole-game.txt StartUp "- of which start-up alone" 1 - -
dist desktop-title.txt title_ms "Process start to title screen drawn, SDL under Xvfb" 1 150 p99
value desktop-draw.txt startup_ms "- compare: Program::StartUp alone, in desktop_bench (one run)" 1 -
value desktop-draw.txt startup_sleep_ms "- of that, asleep waiting for the first paint (20 ms steps)" 0 -
dist desktop-draw.txt draw_us "A glyph draw shown in the window, SDL" 1 100 median
dist desktop-draw.txt idle_draw_us "- the same after 250 ms of polls only (window thread idle)" 1 - -
dist desktop-draw.txt poll_ms "The 5 ms poll, sleep(5) + readKey, SDL" 3 5.5 p99
dist desktop-level1.txt loop_l1_ms "A pass of the play loop between moves, level-1 deal" 3 5.5 p99
dist desktop-level5.txt loop_l5_ms "A pass of the play loop between moves, level-5 deal" 3 5.5 p99
for level in 1 5; do
  period=$((5500 - 1000 * level))
  dist "desktop-level$level.txt" "late_l${level}_ms" \
    "The computer's move on the screen after its period ($period ms), level $level: lateness" 2 5.5 p99
  dist "desktop-level$level.txt" "noticed_l${level}_ms" "- of which until the poll that found the period over woke" 2 5.5 p99
  dist "desktop-level$level.txt" "shown_l${level}_ms" "- of which from there to the move's first glyph shown" 2 - -
done
cpu desktop-soak.txt cpu_pct "CPU of the game in a level-1 deal, no key pressed, % of one core"
value desktop-soak.txt hwm_mib "Peak resident memory (VmHWM) after start-up and 25 s of a deal" 1 64
if [[ $wine == 1 ]]; then
  dist wine-title.txt title_ms "Wine: process start to title screen drawn, Wine server up" 1 150 p99
  value wine-soak.txt soak_title_ms "- the same from cold: no Wine server running (one run)" 1 -
  dist wine-title.txt wine_start_ms "- compare: Wine starting and ending \`cmd /c exit\`" 1 - -
  value wine-draw.txt startup_ms "- compare: Program::StartUp alone, in desktop_bench.exe (one run)" 1 -
  value wine-draw.txt startup_sleep_ms "- of that, asleep waiting for the first paint (20 ms steps)" 0 -
  dist wine-draw.txt draw_us "Wine: a glyph draw shown in the window" 1 100 median
  dist wine-draw.txt idle_draw_us "- the same after 250 ms of polls only" 1 - -
  dist wine-draw.txt poll_ms "Wine: the 5 ms poll, Sleep(5) + readKey" 3 5.5 p99
  cpu wine-soak.txt cpu_pct "Wine: CPU of the game's process in a level-1 deal"
  dist wine-soak.txt cpu_tree_pct "- the game and every Wine process, 1-s windows (see wine-soak.txt)" 2 - -
  value wine-soak.txt hwm_mib "Wine: peak resident memory of the game's process" 1 64
  value wine-soak.txt hwm_tree_mib "Wine: peak resident memory, the game and every Wine process, summed" 1 -
fi

micro_rows=()
for csv in "${micro[@]}"; do
  where=""
  [[ $csv == */micro_sdl.csv ]] && where="SDL window: "  # CPU: the game thread's alone
  while IFS=, read -r name _ real cpu_time unit _; do
    micro_rows+=("$where${name//\"/}|$(printf '%.3g' "$real") $unit|$(printf '%.3g' "$cpu_time") $unit")
  done < <(grep '^"' "$csv")
done

cpu_model=$(grep -m 1 '^model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
machine="$cpu_model, $(nproc) cores, $(uname -sr)"
revision=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
[[ -n $(git -C "$root" status --porcelain 2>/dev/null) ]] && revision+=" with local changes"
{
  echo "## Benchmark figures"
  echo
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $machine; revision $revision;"
  echo "RelWithDebInfo; Xvfb 1920 x 1080 x 24 with no window manager. p99 is the"
  echo "nearest-rank 99th percentile: the largest sample when there are fewer than 100."
  echo
  echo "| What | median | p99 | goal | met? |"
  echo "|---|---|---|---|---|"
  for r in "${rows[@]}"; do echo "| ${r//|/ | } |"; done
  if [[ ${#micro_rows[@]} -gt 0 ]]; then
    echo
    echo "| Micro-benchmark | time | CPU |"
    echo "|---|---|---|"
    for r in "${micro_rows[@]}"; do echo "| ${r//|/ | } |"; done
  fi
} >"$table_md"

# Columns padded to their widest cell (awk may count bytes, so ASCII only).
aligned() {
  sed 's/≤/<=/g' | awk -F'|' '{ for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) }
               if (NF > n) n = NF }
             END { for (r = 1; r <= NR; r++) { line = ""
                     for (i = 1; i <= n; i++) line = line (i < n ? sprintf("%-*s | ", w[i], cell[r, i]) : cell[r, i])
                     print line } }'
}
echo
{ echo "What|median|p99|goal|met?"; printf '%s\n' "${rows[@]}"; } | aligned
if [[ ${#micro_rows[@]} -gt 0 ]]; then
  echo
  { echo "Micro-benchmark|time|CPU"; printf '%s\n' "${micro_rows[@]}"; } | aligned
fi
echo
echo "Machine: $machine. Table: $table_md; outputs: $out. $((SECONDS - started)) s."
if [[ ${#failed[@]} -gt 0 ]]; then
  say "these parts failed (see their logs in $out): ${failed[*]}"
  exit 1
fi
