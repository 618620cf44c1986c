#!/usr/bin/env bash
# The desktop game started where the system holds back what it needs, each
# case once; the game must say what is wrong in one line and exit 1, or run:
#   depth8, depth30   an X screen of 8-bit (palette) or 30-bit colour: exit 1
#                     and "cannot open a display: the X display ... shows N-bit
#                     colour, which the game cannot draw in; ..."
#   nofile4..nofile6  `ulimit -n` 4, 5, 6: exit 1 and "out of file descriptors
#                     (ulimit -n N; the game needs 16)"
#   stack16           `ulimit -s 16` (KiB): the title shows, nothing on stderr,
#                     and the window manager's close is obeyed with exit 0.
#                     Whether the dynamic loader itself fits in so small a
#                     stack depends on the size of the environment and where
#                     the system puts the stack; a start that it ends before
#                     the game runs (SIGSEGV before its "transferring control",
#                     LD_DEBUG=files) is counted apart and tried again, up to
#                     10 starts
#   threads           `ulimit -u 1` as a user of its own (as root only; the
#                     limit counts every process of the user): exit 1 and
#                     "cannot start a thread"
#   screen640, screen320
#                     the large window asked for on a screen of 640 x 480 or
#                     320 x 200: the small window (880 x 330) comes up, and one
#                     line on stderr says so
#   silent-x, silent-wayland
#                     DISPLAY or WAYLAND_DISPLAY naming a display that accepts
#                     the connection and never answers (silent_display.py):
#                     exit 1 within 9 s and "cannot open a display: the
#                     display "NAME" does not answer"
# Prints one line per case, "case result ms rc", ms the time from the launch
# to the exit (or to the window, for stack16 and the screens), and the game's
# stderr after "CASE: ".
#
# Usage: limits_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER [CASE...]
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 3 - "limits_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER [CASE...]" "$@"
{ read -r game; read -r read_lcd; read -r helper; } < <(realpath -m "$1" "$2" "$3")
silent=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/silent_display.py
shift 3
cases=("$@")
[ ${#cases[@]} -gt 0 ] ||
  cases=(depth8 depth30 nofile4 nofile5 nofile6 stack16 threads screen640 screen320 silent-x silent-wayland)
e2e_begin
export SDL_AUDIODRIVER=dummy

# A copy of the game's folder that any user may read, with SETTINGS.
fresh_folder() {
  rm -rf "$work/run"
  cp -r "$(dirname "$game")" "$work/run" && printf '%s' "$1" >"$work/run/TQ316_ini.txt" &&
    chmod -R a+rX "$work"
}

# start [LIMIT...]: the game in the copy, under the shell's `ulimit LIMIT...`,
# with no descriptors but the standard three (a test runner's pipes would
# count against `ulimit -n`, and the dynamic loader would fail first).
start() {
  # The shell opens the files first: it needs descriptors of its own to do it.
  (cd "$work/run" && exec >"$work/out" 2>"$work/err" && close_inherited && { [ $# = 0 ] || ulimit "$@"; } &&
     exec "$game") &
  game_pid=$!
  launched=$(now_ms)
}

# ends_with_line LINE: the game ends within 10 s of its launch with exit code
# 1 and nothing on stderr but LINE.
ends_with_line() {
  await_exit "$launched" 10000
  [ "$rc" = 1 ] && [ "$(cat "$work/err")" = "$1" ]
}

close_inherited() {
  local fd
  for fd in /proc/"$BASHPID"/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done
  return 0
}

# The game's window is up (wid), or its process has ended (a zombie until reaped).
window_or_end() {
  wid=$(xdotool search --name '^TQ-316 SPEED$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || [ ! -e "/proc/$game_pid" ] || [ "$(awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$game_pid/stat" 2>/dev/null)" = Z ]
}

for case in "${cases[@]}"; do
  stop_game
  end_process "${xvfb_pid:-}"
  xvfb_pid=""
  fresh_folder "0,0" || { fail "$case: cannot copy the game folder"; continue; }
  ok=0 took=- rc=-
  case $case in
    depth8 | depth30)
      depth=${case#depth}
      start_xvfb "960x360x$depth" || continue
      start
      ends_with_line "TQ-316 SPEED: cannot open a display: the X display \"$DISPLAY\" shows $depth-bit colour, which the game cannot draw in; start it with 24-bit colour" &&
        ok=1 ;;
    nofile*)
      n=${case#nofile}
      start_xvfb || continue
      start -n "$n"
      ends_with_line "TQ-316 SPEED: out of file descriptors (ulimit -n $n; the game needs 16)" && ok=1 ;;
    stack16)
      start_xvfb || continue
      loader=0
      for ((try = 0; try < 10; ++try)); do
        rm -f "$work"/ld.*
        LD_DEBUG=files LD_DEBUG_OUTPUT=$work/ld start -s 16
        pid=$game_pid  # the loader's output of the game's own process is in ld.PID
        wid=""
        wait_for 20 window_or_end
        if [ -z "$wid" ]; then
          await_exit "$launched" 1000
          if [ "$rc" = 139 ] && ! grep -qs 'transferring control' "$work/ld.$pid"; then
            loader=$((loader + 1))
            continue
          fi
        elif wait_for 15 title_shown; then
          shown_ms=$(($(now_ms) - launched))
          "$helper" close "$wid"
          await_exit "$(now_ms)" 5000
          [ "$rc" = 0 ] && [ ! -s "$work/err" ] && ok=1
          took=$shown_ms
        fi
        break
      done
      # Ten starts that never got past the loader tried nothing of the game's.
      [ "$loader" = 10 ] && ok=1
      echo "$case: $loader starts ended by the dynamic loader before the game ran" ;;
    threads)
      if [ "$(id -u)" != 0 ]; then
        echo "$case skipped - -"
        continue
      fi
      start_xvfb || continue
      # A user id of its own, so that no other process counts against its limit.
      uid=$((40000 + RANDOM % 20000))
      (cd "$work/run" && exec setpriv --reuid=$uid --regid=$uid --clear-groups \
        bash -c 'ulimit -u 1 && exec "$0"' "$game" >"$work/out" 2>"$work/err") &
      game_pid=$!
      launched=$(now_ms)
      ends_with_line "TQ-316 SPEED: cannot start a thread" && ok=1 ;;
    screen640 | screen320)
      screen=$([ "$case" = screen640 ] && echo 640x480 || echo 320x200)
      start_xvfb "${screen}x24" || continue
      fresh_folder "1,0"
      start
      line="TQ-316 SPEED: the window of 1280 x 560 does not fit the screen's ${screen/x/ x }: the small window (880 x 330) is shown instead"
      if wid=$(timeout 20 xdotool search --sync --name '^TQ-316 SPEED$' | head -n 1) && [ -n "$wid" ]; then
        shown() { xdotool getwindowgeometry "$wid" 2>/dev/null | grep -q 'Geometry: 880x330$'; }
        wait_for 15 shown && took=$(($(now_ms) - launched))
        said() { [ "$(cat "$work/err")" = "$line" ]; }
        shown && wait_for 5 said && ! gone && ok=1
      fi ;;
    silent-x | silent-wayland)
      kind=${case#silent-}
      if [ "$kind" = x ]; then
        where=$((60000 + RANDOM % 5000)) env_arg=DISPLAY=:$where name=:$where
      else
        where=$work/silent.sock env_arg=WAYLAND_DISPLAY=$work/silent.sock name=$work/silent.sock
      fi
      coproc SILENT { exec python3 "$silent" "$kind" "$where"; }
      read -r -t 10 ready <&"${SILENT[0]}"
      if [ "${ready:-}" = ready ]; then
        (cd "$work/run" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" \
          "$env_arg" "$game" >"$work/out" 2>"$work/err") &
        game_pid=$!
        launched=$(now_ms)
        ends_with_line "TQ-316 SPEED: cannot open a display: the display \"$name\" does not answer" &&
          [ "$took" -lt 9000 ] && ok=1
      fi
      end_process "${SILENT_PID:-}" ;;
    *)
      fail "$case: no such case"
      continue ;;
  esac
  result=PASS
  [ "$ok" = 1 ] || { result=FAIL; fail "$case: exit $rc after $took ms"; }
  [ -s "$work/err" ] && echo "$case: $(tr '\n' '|' <"$work/err" | sed 's/|$//')"
  echo "$case $result $took $rc"
done
exit "$failed"
