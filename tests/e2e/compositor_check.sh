#!/usr/bin/env bash
# The desktop game on Wayland compositors that die or cannot serve it:
#   sway      sway headless killed (SIGKILL) at a random moment 0 to MAX_MS
#             after the game's launch;
#   weston    weston (its X11 back end, inside a private Xvfb, so that it has a
#             seat) killed the same way;
#   seatless  weston's headless back end, which offers no seat: the game must
#             say it cannot open a display, and with DISPLAY naming an X server
#             it must play there instead.
# A killed compositor must end the game within a second with exit code 1 and
# one line on stderr (the lost display, or the display that cannot be opened
# when the kill came before the game connected), never a signal or a hang.
# Run as root, the compositors and the game run as the user nobody (sway
# refuses root). A compositor that cannot start here makes the check skip (77).
#
# Usage: compositor_check.sh sway|weston|seatless TQ316_SPEED [RUNS [WORKERS [MAX_MS [SEED]]]]
# Defaults: 100 runs, 6 workers side by side, 200 ms. With
# TQ_COMPOSITOR_RESULTS=FILE, one line per run goes there:
# "run case at_ms took_ms exit result", at_ms the kill's moment after the
# launch and took_ms the time from the kill (or, seatless, the launch) to the
# exit; the case of a kill run is sway or weston when the game said it lost the
# display, sway-unopened or weston-unopened when it said it could not open it,
# and sway-start-crash or weston-start-crash when that line came from a crash
# inside SDL's video start, caught.
set -u
# shellcheck source=scripts/lib/e2e.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/e2e.sh"
# shellcheck source=scripts/lib/compositor.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/compositor.sh"

e2e_args 2 6 "compositor_check.sh sway|weston|seatless TQ316_SPEED [RUNS [WORKERS [MAX_MS [SEED]]]]" "$@"
game=$(realpath "$2")
attack=$1
runs=${3:-100}
workers=${4:-6}
max_ms=${5:-200}
seed=${6:-$(date +%s)}
lost_line="TQ-316 SPEED: the connection to the display was lost"
open_line="TQ-316 SPEED: cannot open a display: "
pool_begin
chmod 755 "$top"
# The time from a kill to the game's end is measured: a fine poll.
wait_poll=0.02
alive() { kill -0 "$1" 2>/dev/null; }

case $attack in
  sway) tools=(sway) ;;
  weston) tools=(weston Xvfb) ;;
  seatless) tools=(weston Xvfb xdotool) ;;
  *) echo "unknown attack $attack" >&2; exit 2 ;;
esac
if tool=$(missing_tool "${tools[@]}"); then
  echo "SKIP: no $tool here (scripts/setup-debian.sh --tests installs it)"
  exit 77
fi
cp -r "$(dirname "$game")" "$top/game" && printf '0,0' >"$top/game/TQ316_ini.txt"
chmod -R a+rX "$top/game"
# The results go to the file only, not to the worker's log.
record() { echo "$*" >>"$top/results"; }

# Starts the compositor of this attack for worker folder $work; sets comp_pid,
# xvfb_pid and display (the socket's name), or returns 1.
start_compositor() {
  xvfb_pid="" comp_pid=""
  wayland_user "$work" "$work/runtime" || return 1
  case $attack in
    sway) compositor_start "$work/comp.log" sway "$top/sway.conf" ;;
    weston)
      xvfb_start "$work/xdisplay" 960x400x24 -ac || return 1
      compositor_start "$work/comp.log" weston-x11 "$xvfb_display" w 880 330 ;;
    seatless) compositor_start "$work/comp.log" weston-headless w ;;
  esac
  wait_for 10 wayland_socket "$work/runtime" "$attack" >/dev/null || return 1
  display=$(wayland_socket "$work/runtime" "$attack")
}
stop_compositor() {
  compositor_stop KILL
  end_process "$xvfb_pid"
  xvfb_pid=""
}
# Starts the game on the compositor (and, given, the X display $1); sets game_pid.
start_game() {
  local x=()
  [ -n "${1:-}" ] && x=(DISPLAY="$1")
  (cd "$top/game" && exec "${as_user[@]}" WAYLAND_DISPLAY="$display" SDL_AUDIODRIVER=dummy "${x[@]}" \
    ./tq316-speed >"$work/out" 2>"$work/err") &
  game_pid=$!
}
# Waits up to 5 s for the game to end; sets rc (or "running", after killing it).
wait_game() {
  if wait_for 5 eval '! alive $game_pid'; then
    wait "$game_pid"
    rc=$?
  else
    rc=running
    # Where it hangs, for the log (gdb, where it is installed).
    command -v gdb >/dev/null && timeout 20 gdb -p "$game_pid" -batch -ex 'thread apply all bt' 2>/dev/null |
      grep -E '^(Thread|#)' | head -n 60 >"$work/stacks-$game_pid" && cat "$work/stacks-$game_pid"
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
}
one_line_of() {  # the game's stderr is exactly one line that starts with $1
  [ "$(wc -l <"$work/err")" = 1 ] && [[ "$(cat "$work/err")" == "$1"* ]]
}

kill_run() {
  local run=$1 at start took result=PASS
  RANDOM=$((seed + run))
  at=$(((RANDOM * 32768 + RANDOM) % (max_ms + 1)))
  start_compositor || { record "$run $attack-start - - - FAIL"; echo "run $run: the compositor did not start: $(tail -n 3 "$work/comp.log")"; stop_compositor; return 1; }
  start_game
  sleep_ms "$at"
  start=$(now_ms)
  compositor_stop KILL
  wait_game
  took=$(($(now_ms) - start))
  stop_compositor
  if [ "$rc" != 1 ] || [ "$took" -gt 1000 ] || ! { one_line_of "$lost_line" || one_line_of "$open_line"; }; then
    result=FAIL
    echo "run $run: killed $at ms after the launch: exit $rc, $took ms after the kill, stderr: $(head -c 600 "$work/err")"
  fi
  # Killed before the game had connected, or while SDL started, it cannot
  # open the display: that line is just as good.
  local case=$attack
  one_line_of "$open_line" && case=$attack-unopened
  grep -q "SDL's video start failed" "$work/err" && case=$attack-start-crash
  record "$run $case $at $took $rc $result"
  [ "$result" = PASS ]
}

seatless_run() {
  local run=$1 start took result=PASS
  start_compositor || { record "$run seatless-start - - - FAIL"; echo "weston headless did not start: $(tail -n 3 "$work/comp.log")"; stop_compositor; return 1; }
  if [ "$run" = 0 ]; then
    # Wayland alone: the one line, exit code 1.
    start=$(now_ms)
    start_game
    wait_game
    took=$(($(now_ms) - start))
    echo "seatless alone: $(head -c 600 "$work/err")"
    if [ "$rc" != 1 ] || ! one_line_of "$open_line"; then
      result=FAIL
      echo "seatless: exit $rc"
    fi
    record "$run seatless - $took $rc $result"
  else
    # With an X server beside it, the game plays there: its window shows up on it.
    xvfb_start "$work/xdisplay" 960x400x24 -ac
    start_game "$xvfb_display"
    if DISPLAY=$xvfb_display timeout 20 xdotool search --sync --name '^TQ-316 SPEED$' >/dev/null &&
       alive "$game_pid"; then
      rc=running
      kill "$game_pid" && wait "$game_pid" 2>/dev/null
      [ -s "$work/err" ] && { result=FAIL; echo "seatless with X: stderr: $(head -c 600 "$work/err")"; }
    else
      wait_game
      result=FAIL
      echo "seatless with X: no window on the X display (exit $rc), stderr: $(head -c 600 "$work/err")"
    fi
    record "$run seatless-x11 - - $rc $result"
  fi
  stop_compositor
  [ "$result" = PASS ]
}

worker() {
  local w=$1 i failed=0
  work=$top/w$w
  mkdir -p "$work" && chmod 777 "$work"
  for ((i = w; i < runs; i += workers)); do
    if [ "$attack" = seatless ]; then seatless_run "$i" || failed=1; else kill_run "$i" || failed=1; fi
  done
  return "$failed"
}

printf 'output HEADLESS-1 resolution 1600x900\n' >"$top/sway.conf"
chmod a+r "$top/sway.conf"
[ "$attack" = seatless ] && runs=2 workers=2
echo "compositor_check: $attack, $runs runs, $workers workers, kills 0 to $max_ms ms, seed $seed"
failed=0
pool_run "$workers" "$runs" worker || failed=1
pool_results "$runs" "${TQ_COMPOSITOR_RESULTS:-}" || failed=1
echo "compositor_check: $(grep -c ' PASS$' "$top/sorted") of $runs runs passed"
exit "$failed"
