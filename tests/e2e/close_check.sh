#!/usr/bin/env bash
# Closes the desktop game at random moments, many times, under Xvfb: on the
# title screen, on the level screen, while the deal beeps, during the 3-2-1
# countdown, in the middle of a deal and on the game-over screen. Every run must
# end with exit code 0 within one second of the close and print nothing on stderr.
#
# Usage: close_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER [RUNS [WORKERS [SEED]]]
# RUNS (30) runs take the six moments in turn; WORKERS (3) run side by side, each
# on its own Xvfb. SEED (the time) draws the waits; it is printed, so a failing
# run can be repeated. With TQ_CLOSE_RESULTS=FILE, one line per run goes there:
# "run moment wait_ms close_to_exit_ms exit_code result".
# Sound is on, through SDL's dummy audio driver, so the beeps take their time.
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 3 6 "close_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER [RUNS [WORKERS [SEED]]]" "$@"
{ read -r game; read -r read_lcd; read -r helper; } < <(realpath -m "$1" "$2" "$3")
runs=${4:-30}
workers=${5:-3}
seed=${6:-$(date +%s)}
moments=(title level beeps countdown deal game_over)
pool_begin

echo "close_check: $runs runs, $workers side by side, seed $seed"

# --- one worker: its own Xvfb, its runs one after the other ---------------------
worker() {
  local w=$1 i
  work=$top/w$w
  mkdir -p "$work"
  xvfb_pid="" game_pid="" wid=""
  lcd=("" "" "" "")
  start_xvfb || return 1
  export SDL_AUDIODRIVER=dummy
  local failed=0
  for ((i = w; i < runs; i += workers)); do
    one_run "$i" || failed=1
    stop_game
  done
  end_process "$xvfb_pid"
  return "$failed"
}

pass() { :; }
fail() {
  echo "FAIL: run $run ($moment): $*"
  echo "--- last LCD rows read:"
  printf '|%s|\n' "${lcd[@]}"
  echo "--- game stderr:"
  cat "$work/err" 2>/dev/null
  return 1
}

# Sleeps a random part of $1 milliseconds and records it in `waited`.
random_wait() {
  waited=$((RANDOM % $1))
  sleep_ms "$waited"
}

countdown_shown() { read_screen && [[ "$(cell 3 11)" =~ ^[123]$ ]]; }

# Brings the game to the run's moment, then waits a random while within it.
reach() {
  case $moment in
    title)
      wait_for 15 title_shown || fail "the title screen did not show" || return 1
      random_wait 4000 ;;
    level | beeps | countdown | deal | game_over)
      to_level_1 || return 1
      case $moment in
        level) random_wait 1800 ;;
        # The level screen holds two seconds, then the shuffle and the deal's
        # eight beeps follow.
        beeps) sleep 2.1; random_wait 800 ;;
        countdown)
          wait_for 15 countdown_shown || fail "no countdown" || return 1
          random_wait 2000 ;;
        deal)
          wait_for 20 field_shown || fail "no field" || return 1
          local k
          for k in 1 2 3; do press $((1 + RANDOM % 4)); done
          random_wait 3000 ;;
        game_over)
          play_to_game_over || return 1
          random_wait 2000 ;;
      esac ;;
  esac
}

one_run() {
  run=$1
  moment=${moments[run % ${#moments[@]}]}
  RANDOM=$((seed + run))
  waited=0
  launch_game || return 1
  reach || return 1
  ! gone || fail "the game ended before the close" || return 1
  local start result=PASS
  start=$(now_ms)
  "$helper" close "$wid" || fail "the close request could not be sent" || return 1
  await_exit "$start" 5000
  if [ "$rc" != 0 ] || [ "$took" -gt 1000 ] || [ -s "$work/err" ]; then
    result=FAIL
    fail "exit code $rc, $took ms after the close" || true
  fi
  record "$run $moment $waited $took $rc $result"
  [ "$result" = PASS ]
}

failed=0
pool_run "$workers" "$runs" worker || failed=1
pool_results "$runs" "${TQ_CLOSE_RESULTS:-}" || failed=1
max=$(python3 "$scripts_lib/stats.py" max "$top/sorted" 4)
echo "close_check: $(grep -c ' PASS$' "$top/sorted") of $runs runs passed; slowest exit $max ms after the close"
exit "$failed"
