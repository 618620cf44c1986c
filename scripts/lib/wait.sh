# Waiting in the scripts: the time in milliseconds, sleeps and polls with deadlines.
# Source it; set wait_poll (seconds, 0.05 unless set) for a finer poll.
# shellcheck shell=bash

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# sleep_ms MS: sleeps that many milliseconds.
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

# wait_for SECONDS COMMAND...: runs COMMAND every wait_poll seconds until it
# succeeds (0) or SECONDS have passed (1).
wait_for() {
  local end=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$end" ] || return 1
    sleep "${wait_poll:-0.05}"
  done
}

# end_process PID...: ends each process that still runs and reaps it.
end_process() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  return 0
}

# missing_tool TOOL...: prints the first tool that is not on PATH and returns 0,
# or returns 1 when all are there.
missing_tool() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool"; return 0; }
  done
  return 1
}
