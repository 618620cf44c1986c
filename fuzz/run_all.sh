#!/usr/bin/env bash
# Builds every fuzzer of a clang build directory and runs each for a while, two at a time.
#
# usage: fuzz/run_all.sh BUILD_DIR SECONDS [OUT_FILE]
#
# New inputs go to BUILD_DIR/fuzz-runs/<target>/corpus (kept between runs), the
# seeds under fuzz/corpus are read but never written, crash artifacts land in
# BUILD_DIR/fuzz-runs/<target>/artifacts and the whole output in .../log.txt.
# Prints one line per target; OUT_FILE, if given, gets them as a Markdown table.
# Exits 1 when any target crashed (or failed to run), 2 on bad arguments.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR SECONDS [OUT_FILE]" >&2
  exit 2
}
[[ $# -eq 2 || $# -eq 3 ]] || usage
[[ -f $1/CMakeCache.txt ]] || { echo "$1: not a configured build directory" >&2; exit 2; }
[[ $2 =~ ^[1-9][0-9]*$ ]] || usage
build=$(cd "$1" && pwd)
seconds=$2
out=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

# Two at a time keeps each fuzzer on its own core beside a normal build. The
# memory limit leaves room for the largest picture the decoders accept (64
# million pixels, 256 MB as a surface) and its decoding buffers under ASan.
parallel=2
rss_limit_mb=2560
unit_timeout=60

targets=()
for f in "$here"/*_fuzzer.cpp; do targets+=("$(basename "$f" _fuzzer.cpp)"); done

# The picture seeds keep their folder per format.
seeds() {
  case $1 in
    picture) echo "$here/corpus/bmp $here/corpus/gif $here/corpus/jpeg" ;;
    *) echo "$here/corpus/$1" ;;
  esac
}

cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

declare -A name_of_pid start_of elapsed_of status_of
pids=()
# shellcheck disable=SC2317  # called by the trap
stop() {
  [[ ${#pids[@]} -eq 0 ]] || kill "${pids[@]}" 2>/dev/null || true
  exit 130
}
trap stop INT TERM

# Waits for any one running fuzzer and records how it ended.
reap_one() {
  local done_pid status=0
  wait -n -p done_pid "${pids[@]}" || status=$?
  local name=${name_of_pid[$done_pid]}
  status_of[$name]=$status
  elapsed_of[$name]=$(($(date +%s) - start_of[$name]))
  local rest=()
  for p in "${pids[@]}"; do [[ $p == "$done_pid" ]] || rest+=("$p"); done
  pids=("${rest[@]+"${rest[@]}"}")
}

for name in "${targets[@]}"; do
  while [[ ${#pids[@]} -ge $parallel ]]; do reap_one; done
  dir=$build/fuzz-runs/$name
  rm -rf "$dir/artifacts"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  # shellcheck disable=SC2046  # the seed folders are separate arguments
  "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -rss_limit_mb="$rss_limit_mb" -timeout="$unit_timeout" -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" $(seeds "$name") >"$dir/log.txt" 2>&1 &
  pids+=("$!")
  name_of_pid[$!]=$name
  start_of[$name]=$(date +%s)
done
while [[ ${#pids[@]} -gt 0 ]]; do reap_one; done

failed=0
rows=()
for name in "${targets[@]}"; do
  log=$build/fuzz-runs/$name/log.txt
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [[ -n $execs ]] || execs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  corpus=$(grep -o 'corp: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
  if [[ -n $artifact ]]; then
    result="crash: $artifact"
    failed=1
  elif [[ ${status_of[$name]} -ne 0 ]]; then
    result="failed (exit ${status_of[$name]}), see $log"
    failed=1
  else
    result=clean
  fi
  rows+=("$name|${elapsed_of[$name]}|${execs:-?}|${corpus:-?}|$result")
done

for row in "${rows[@]}"; do
  IFS='|' read -r name secs execs corpus result <<<"$row"
  printf '%-16s %5s s %12s execs %6s corpus  %s\n' "$name" "$secs" "$execs" "$corpus" "$result"
done
if [[ -n $out ]]; then
  {
    echo "| Target | Seconds | Executions | Corpus | Result |"
    echo "|---|---:|---:|---:|---|"
    for row in "${rows[@]}"; do echo "| ${row//|/ | } |"; done
  } >"$out"
fi
exit "$failed"
