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

if [ $# -lt 2 ]; then
  echo "usage: compositor_check.sh sway|weston|seatless TQ316_SPEED [RUNS [WORKERS [MAX_MS [SEED]]]]" >&2
  exit 2
fi
attack=$1
game=$(realpath "$2")
runs=${3:-100}
workers=${4:-6}
max_ms=${5:-200}
seed=${6:-$(date +%s)}
top=$(mktemp -d)
chmod 755 "$top"
lost_line="TQ-316 SPEED: the connection to the display was lost"
open_line="TQ-316 SPEED: cannot open a display: "

cleanup() {
  local pid
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$top"
}
trap cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_for() {  # SECONDS COMMAND...: polls every 20 ms
  local end=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$end" ] || return 1
    sleep 0.02
  done
}
alive() { kill -0 "$1" 2>/dev/null; }

case $attack in
  sway) tools=(sway) ;;
  weston) tools=(weston Xvfb) ;;
  seatless) tools=(weston Xvfb xdotool) ;;
  *) echo "unknown attack $attack" >&2; exit 2 ;;
esac
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool here (scripts/setup-debian.sh --tests installs it)"; exit 77; }
done
as=()
[ "$(id -u)" = 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
cp -r "$(dirname "$game")" "$top/game" && printf '0,0' >"$top/game/TQ316_ini.txt"
chmod -R a+rX "$top/game"
record() { echo "$*" >>"$top/results"; }

# Starts the compositor of this attack for worker folder $work; sets comp_pid,
# xvfb_pid and display (the socket's name), or returns 1.
start_compositor() {
  local runtime=$work/runtime
  rm -rf "$runtime" && mkdir -m 700 "$runtime" || return 1
  [ ${#as[@]} -gt 0 ] && chown 65534:65534 "$runtime"
  xvfb_pid="" comp_pid=""
  case $attack in
    sway)
      env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 "${as[@]}" sway -c "$top/sway.conf" >"$work/comp.log" 2>&1 &
      comp_pid=$! ;;
    weston)
      rm -f "$work/xdisplay"
      Xvfb -displayfd 3 -screen 0 960x400x24 -nolisten tcp -ac 3>"$work/xdisplay" 2>/dev/null &
      xvfb_pid=$!
      wait_for 10 test -s "$work/xdisplay" || return 1
      env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" DISPLAY=":$(head -n 1 "$work/xdisplay")" \
        "${as[@]}" weston --backend=x11-backend.so --shell=kiosk-shell.so --socket=w --width=880 --height=330 \
        --no-config >"$work/comp.log" 2>&1 &
      comp_pid=$! ;;
    seatless)
      env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" "${as[@]}" weston --backend=headless-backend.so \
        --socket=w --no-config >"$work/comp.log" 2>&1 &
      comp_pid=$! ;;
  esac
  up() { ls "$runtime" | grep -qE '^(wayland-[0-9]+|w)$'; }
  wait_for 10 up || return 1
  display=$(ls "$runtime" | grep -E '^(wayland-[0-9]+|w)$' | head -n 1)
  # sway opens its IPC socket last: then it is fully up.
  [ "$attack" != sway ] || wait_for 10 eval 'ls "$runtime"/sway-ipc.*.sock >/dev/null 2>&1'
}
stop_compositor() {
  [ -n "$comp_pid" ] && kill -KILL "$comp_pid" 2>/dev/null && wait "$comp_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  comp_pid="" xvfb_pid=""
}
# Starts the game on the compositor (and, given, the X display $1); sets game_pid.
start_game() {
  local x=()
  [ -n "${1:-}" ] && x=(DISPLAY="$1")
  (cd "$top/game" && exec env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY="$display" \
    SDL_AUDIODRIVER=dummy "${x[@]}" "${as[@]}" ./tq316-speed >"$work/out" 2>"$work/err") &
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
  sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
  kill -KILL "$comp_pid"
  start=$(now_ms)
  wait "$comp_pid" 2>/dev/null
  comp_pid=""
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
    rm -f "$work/xdisplay"
    Xvfb -displayfd 3 -screen 0 960x400x24 -nolisten tcp -ac 3>"$work/xdisplay" 2>/dev/null &
    xvfb_pid=$!
    wait_for 10 test -s "$work/xdisplay"
    start_game ":$(head -n 1 "$work/xdisplay")"
    if DISPLAY=":$(head -n 1 "$work/xdisplay")" timeout 20 xdotool search --sync --name '^TQ-316 SPEED$' >/dev/null &&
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
: >"$top/results"
for ((w = 0; w < workers && w < runs; ++w)); do
  worker "$w" >"$top/worker$w.log" 2>&1 &
done
failed=0
for pid in $(jobs -p); do wait "$pid" || failed=1; done
cat "$top"/worker*.log
sort -n "$top/results" >"$top/sorted"
[ -n "${TQ_COMPOSITOR_RESULTS:-}" ] && cp "$top/sorted" "$TQ_COMPOSITOR_RESULTS"
[ "$(wc -l <"$top/sorted")" = "$runs" ] || failed=1
echo "compositor_check: $(grep -c ' PASS$' "$top/sorted") of $runs runs passed"
exit "$failed"
