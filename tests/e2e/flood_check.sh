#!/usr/bin/env bash
# The desktop game under Xvfb flooded with events: EVENTS events of KIND as
# fast as the server takes them, then a close by the window manager's request.
# KIND (x11_wm_helper's floods): keys, XTest presses and releases of the space
# bar (the default); keys-motion, rounds of space down, a pointer motion, space
# up, a motion; clicks, rounds of a motion to a random point, a press and a
# release of the left button; focus, the keyboard focus moved in turn between
# the game's window and another. The game must obey the close within a second
# of it (exit code 0, nothing on stderr) and keep its memory bounded; its peak
# memory and the CPU time it spent from the flood's start to its exit are
# recorded.
#
# Usage: flood_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER [EVENTS [KIND [MAX_PEAK_KIB]]]
# EVENTS defaults to 200000, MAX_PEAK_KIB to 65536 (0: the peak is recorded,
# not checked, as for a sanitizer's build). With TQ_FLOOD_RESULTS=FILE, one line goes there:
# "events flood_ms close_ms peak_kib cpu_ms exit result kind", close_ms the
# time from the close request (sent when the flood is through) to the exit.
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 3 6 "flood_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER [EVENTS [KIND [MAX_PEAK_KIB]]]" "$@"
{ read -r game; read -r read_lcd; read -r helper; } < <(realpath -m "$1" "$2" "$3")
events=${4:-200000}
kind=${5:-keys}
max_peak_kib=${6:-65536}
e2e_begin
fail() { echo "FAIL: $*"; failed=1; return 1; }

cpu_ms() {  # user and system time of the game so far
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d", ($12 + $13) * 1000 / hz }' \
    "/proc/$game_pid/stat" 2>/dev/null || echo 0
}

export SDL_AUDIODRIVER=dummy
start_xvfb || exit 1
launch_game || exit 1
wait_for 15 title_shown || { fail "the title screen did not show"; exit 1; }
timeout 10 xdotool windowfocus --sync "$wid" || { fail "the window could not be given the focus"; exit 1; }
cpu_before=$(cpu_ms)
flood_ms=$("$helper" flood "$events" "$kind" "$wid") || { fail "the flood could not be sent"; exit 1; }
peak=$(peak_kib) cpu=$(($(cpu_ms) - cpu_before))
"$helper" close "$wid" || { fail "the close request could not be sent"; exit 1; }
start=$(now_ms)
# The peak memory and CPU time so far, while the close is awaited.
measure() {
  now_peak=$(peak_kib) now_cpu=$(cpu_ms)
  [ "${now_peak:-0}" -gt "$peak" ] && peak=$now_peak
  [ $((now_cpu - cpu_before)) -gt "$cpu" ] && cpu=$((now_cpu - cpu_before))
  return 0
}
# Long enough to see how late a close that is not lost comes.
await_exit "$start" 60000 measure
result=PASS
if [ "$rc" = 0 ] && [ "$took" -le 1000 ] && [ ! -s "$work/err" ]; then
  pass "$events events ($kind) in $flood_ms ms, then the close obeyed $took ms after it"
else
  result=FAIL
  fail "$events events ($kind) in $flood_ms ms, then the close: exit code $rc $took ms after it, stderr: $(head -c 300 "$work/err")"
fi
{ [ "$max_peak_kib" = 0 ] || [ "${peak:-0}" -le "$max_peak_kib" ]; } && pass "peak memory $peak KiB, the game's CPU time $cpu ms" ||
  { result=FAIL; fail "peak memory $peak KiB, above $max_peak_kib KiB"; }
[ -n "${TQ_FLOOD_RESULTS:-}" ] && echo "$events $flood_ms $took $peak $cpu $rc $result $kind" >"$TQ_FLOOD_RESULTS"
exit "$failed"
