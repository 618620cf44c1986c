#!/usr/bin/env bash
# The desktop game's start-up under Xvfb with little address space: for each
# `ulimit -v` from FROM to TO MiB in steps of STEP, RUNS times each (the game's
# two threads race for the last of the memory, so one run may end otherwise
# than the next), the game must either reach
# the title and run on with nothing on stderr, or end with exit code 1 and the
# one line "TQ-316 SPEED: out of memory"; never a signal, another line (the
# lost display's), or a hang. Below some 24 MiB the dynamic loader cannot map
# the libraries and ends the process before any of the game runs, with its own
# line and exit code 127: that is counted apart ("loader"), as nothing the game
# can change. Prints one line per run: "MiB outcome result", the outcome
# being "title", "oom", "loader", "signal N", "exit N: LINE" or "hang", and
# the result PASS or FAIL; the reasons of the failures follow on lines of
# their own, after "FAIL: ".
#
# Usage: low_memory_check.sh TQ316_SPEED READ_LCD [FROM TO STEP [RUNS]]
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 2 6 "low_memory_check.sh TQ316_SPEED READ_LCD [FROM TO STEP [RUNS]]" "$@"
game=$(realpath "$1")
read_lcd=$(realpath "$2")
from=${3:-16} to=${4:-64} step=${5:-1} runs=${6:-1}
oom_line="TQ-316 SPEED: out of memory"
e2e_begin

# Either the title is up (or what follows it, for a poll that came late on a
# loaded machine) or the game has ended.
settled() { gone || title_shown || level_1_or_deal_shown; }

export SDL_AUDIODRIVER=dummy
start_xvfb || exit 1
rm -rf "$work/run"
cp -r "$(dirname "$game")" "$work/run" || { echo "FAIL: cannot copy the game folder"; exit 1; }
printf '0,0' >"$work/run/TQ316_ini.txt"
for ((run = 0; run < runs * (to - from + step) / step; ++run)); do
  mib=$((from + run / runs * step))
  (cd "$work/run" && ulimit -v $((mib * 1024)) && exec "$game" >"$work/out" 2>"$work/err") &
  game_pid=$!
  outcome=hang
  if wait_for 20 settled; then
    if gone; then
      wait "$game_pid"
      rc=$?
      game_pid=""
      if ((rc > 128)); then
        outcome="signal $((rc - 128))"
      elif [ "$rc" = 1 ] && [ "$(cat "$work/err")" = "$oom_line" ]; then
        outcome=oom
      elif [ "$rc" = 127 ] && grep -q '^[^ ]*: error while loading shared libraries: .*failed to map segment' "$work/err" &&
           [ "$(wc -l <"$work/err")" = 1 ]; then
        outcome=loader
      else
        outcome="exit $rc: $(head -c 200 "$work/err" | tr '\n' '|')"
      fi
    else
      outcome=title
      [ -s "$work/err" ] && outcome="title, stderr: $(head -c 200 "$work/err" | tr '\n' '|')"
    fi
  fi
  stop_game
  result=PASS
  case $outcome in title | oom | loader) ;; *) result=FAIL; fail "ulimit -v $mib MiB: $outcome" ;; esac
  echo "$mib $outcome $result"
done
exit "$failed"
