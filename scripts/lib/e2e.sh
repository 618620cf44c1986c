# The prologue of the end-to-end checks: their arguments, a scratch folder
# ended with the game and X server at exit, PASS and FAIL lines, the verdict,
# and the pool of workers that run many games side by side.
# Source it first; a check that reports differently defines its own pass and
# fail after it.
# shellcheck shell=bash disable=SC2034  # sets variables for the scripts that source it
scripts_lib=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=scripts/lib/wait.sh
source "$scripts_lib/wait.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$scripts_lib/xvfb.sh"

# e2e_args MIN MAX USAGE ARG...: exits 2 with the usage unless MIN to MAX ARGs
# are given (MAX "-" for no limit).
e2e_args() {
  local min=$1 max=$2 usage=$3
  shift 3
  if [ $# -lt "$min" ] || { [ "$max" != - ] && [ $# -gt "$max" ]; }; then
    echo "usage: $usage" >&2
    exit 2
  fi
}

# e2e_begin: work (a scratch folder), failed, the game's and X server's ids
# (game_pid, xvfb_pid, wid) and the last LCD rows read (lcd), all ended or
# removed at exit.
e2e_begin() {
  work=$(mktemp -d)
  failed=0 game_pid="" xvfb_pid="" wid=""
  lcd=("" "" "" "")
  trap e2e_cleanup EXIT
}
e2e_cleanup() {
  end_process "${game_pid:-}" "${xvfb_pid:-}"
  rm -rf "$work"
}

pass() { echo "PASS: $*"; }
# Marks the check failed and shows what the game showed and said; returns 1,
# so that `step || fail ... || return` ends the steps after it.
fail() {
  echo "FAIL: $*"
  echo "--- last LCD rows read:"
  printf '|%s|\n' "${lcd[@]}"
  echo "--- game stderr:"
  cat "$work/err" 2>/dev/null
  failed=1
  return 1
}

# await_exit START LIMIT [COMMAND...]: polls every 10 ms (running COMMAND each
# time) until the game has ended or LIMIT ms have passed since START (a
# now_ms); sets took (ms since START) and rc (the exit code, or "running" for a
# game that had to be killed), and clears game_pid.
await_exit() {
  local start=$1 limit=$2
  shift 2
  while ! gone && [ $(($(now_ms) - start)) -lt "$limit" ]; do
    "${@:-true}"
    sleep 0.01
  done
  took=$(($(now_ms) - start))
  if gone; then
    wait "$game_pid"
    rc=$?
  else
    rc=running
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=""
}
gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# The game's peak resident memory so far (VmHWM, KiB; 0 once it is gone).
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null | grep . || echo 0; }

# e2e_end NAME: the verdict line, "NAME e2e: all passed" or "NAME e2e: FAILED",
# and the exit.
e2e_end() {
  [ "$failed" = 0 ] && echo "$1 e2e: all passed" || echo "$1 e2e: FAILED"
  exit "$failed"
}

# --- many runs side by side --------------------------------------------------------
# pool_begin: top, a scratch folder for the workers (each takes a folder in it),
# whose jobs are ended and folder removed at exit; runs record their result
# lines into $top/results with `record`.
pool_begin() {
  top=$(mktemp -d)
  : >"$top/results"
  trap pool_cleanup EXIT
}
pool_cleanup() {
  local pid
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$top"
}
record() { echo "$*" | tee -a "$top/results"; }

# pool_run WORKERS RUNS FUNCTION: FUNCTION W for each worker W (fewer than
# WORKERS and than RUNS) side by side, each one's output in its log; waits for
# all and prints their logs. Returns 1 when one of them failed.
pool_run() {
  local w pid status=0
  for ((w = 0; w < $1 && w < $2; ++w)); do
    "$3" "$w" >"$top/worker$w.log" 2>&1 &
  done
  for pid in $(jobs -p); do wait "$pid" || status=1; done
  cat "$top"/worker*.log
  return "$status"
}

# pool_results RUNS [FILE]: the result lines sorted by run into $top/sorted and
# copied to FILE when given; returns 1 unless there are RUNS of them.
pool_results() {
  sort -n "$top/results" >"$top/sorted"
  [ -n "${2:-}" ] && cp "$top/sorted" "$2"
  [ "$(wc -l <"$top/sorted")" = "$1" ]
}
