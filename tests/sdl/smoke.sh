#!/usr/bin/env bash
# Smoke check of the SDL backend under Xvfb: the window's set-up, its pixels,
# the key table, sound without a device, and a polite close with exit code 0.
#
# Usage: smoke.sh SDL_SMOKE X11_WM_HELPER [--bench]
# Runs the whole check on a 24-bit and on a 16-bit screen (the second one
# takes the backend's path for window pixels that are not 0x00RRGGBB).
set -u
# shellcheck source=scripts/lib/wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wait.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"

smoke=$(realpath "$1")
helper=$(realpath "$2")
bench=${3:-}
work=$(mktemp -d)
xvfb_pid=""
smoke_pid=""

cleanup() {
  end_process "$smoke_pid" "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- sdl_smoke stdout:"; cat "$work/out" 2>/dev/null
  echo "--- sdl_smoke stderr:"; cat "$work/err" 2>/dev/null
  exit 1
}

tool=$(missing_tool Xvfb xdotool import convert) && fail "missing program: $tool (scripts/setup-debian.sh --tests)"

# The smoke program's output lines since line number $mark.
lines_since() { tail -n "+$((mark + 1))" "$work/out"; }
set_mark() { mark=$(wc -l <"$work/out"); }
saw() { lines_since | grep -qxF "$1"; }
expect() { wait_for 10 saw "$1" || fail "no \"$1\" ($2)"; }

# Every pixel as "x,y RRGGBB"; client pixels equal screen pixels, the window
# being at (0, 0).
expected_pixels="
116,116 FF0000
100,100 FF0000
131,131 FF0000
99,100 000000
100,99 000000
132,116 000000
116,132 000000
150,116 000000
216,116 00FF00
316,116 0000FF
416,116 FFFFFF
848,298 FFFF00
879,329 FFFF00
847,298 000000"

pixels_match() {
  import -window root "$work/shot.png" 2>/dev/null || return 1
  local format="" x y
  while read -r xy _; do
    [ -n "$xy" ] && format+="$xy %[hex:p{$xy}]\n"
  done <<<"$expected_pixels"
  convert "$work/shot.png" -format "$format" info: >"$work/pixels" 2>/dev/null || return 1
  diff -q <(grep . <<<"$expected_pixels") <(grep . "$work/pixels") >/dev/null
}

geometry_is_top_left_880x330() {
  [ "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')" \
    = "X=0 Y=0 WIDTH=880 HEIGHT=330 " ]
}

gone() { ! kill -0 "$smoke_pid" 2>/dev/null; }

check_no_display() {
  local rc
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$smoke" \
     >"$work/out" 2>"$work/err")
  rc=$?
  [ "$rc" = 1 ] || fail "without a display the exit code is $rc, not 1"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q '^TQ-316 SPEED: cannot open a display: ' "$work/err" \
    || fail "without a display stderr is not the one line expected"
  echo "ok: no display: one line on stderr, exit code 1"
}

run_at_depth() {
  local depth=$1 rc
  xvfb_start "$work/display" "1600x900x$depth" || fail "Xvfb did not start: $(xvfb_why "$work/display")"
  export DISPLAY=$xvfb_display SDL_VIDEODRIVER=x11

  mkdir -p "$work/run"
  (cd "$work/run" && exec "$smoke" $bench >"$work/out" 2>"$work/err") &
  smoke_pid=$!
  mark=0
  expect "drawn" "the squares were not drawn"
  grep -qxF "screen 1600x900" "$work/out" || fail "wrong screen size"
  grep -q '^bench' "$work/out" && grep '^bench' "$work/out"

  # Window set-up.
  wid=$(xdotool search --name '^TQ-316 SPEED$')
  [ "$(wc -w <<<"$wid")" = 1 ] || fail "not exactly one window titled TQ-316 SPEED: '$wid'"
  wait_for 10 geometry_is_top_left_880x330 ||
    fail "geometry: $(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')"
  [ "$("$helper" hints "$wid")" = "min 880x330 max 880x330" ] ||
    fail "the frame is not fixed: $("$helper" hints "$wid")"
  [ "$("$helper" icon "$wid")" = "16x16" ] || fail "no 16 x 16 icon"

  # Sound: no device here, and nothing may be printed about it.
  grep -qxF "wave missing 0" "$work/out" || fail "a missing wave file played"
  grep -qE '^wave silent [01]$' "$work/out" || fail "the wave file did not come back"
  [ -f "$work/run/res/sound/smoke.wav" ] || fail "no wave file in the working directory"

  wait_for 10 pixels_match || fail "pixels differ: $(diff <(grep . <<<"$expected_pixels") "$work/pixels" | tr '\n' ' ')"

  # Keys, by physical key.
  xdotool windowfocus --sync "$wid"
  set_mark
  xdotool keydown a
  expect "key 0x41 down" "A"
  xdotool keydown Shift_L
  expect "key 0x10 down" "left Shift"
  xdotool keydown Shift_R
  xdotool keyup Shift_L
  # A key pressed and let go after it: once its release is seen, the program
  # has read past the left Shift's release, whatever the machine's load.
  xdotool keydown c
  expect "key 0x43 down" "C"
  xdotool keyup c
  expect "key 0x43 up" "C released"
  saw "key 0x10 up" && fail "Shift went up while the right Shift was held"
  xdotool keyup Shift_R
  expect "key 0x10 up" "both Shifts released"
  xdotool keyup a
  expect "key 0x41 up" "A released"
  local sym vk
  while read -r sym vk; do
    # Held until seen: the program polls, so a quick tap could fall between two polls.
    set_mark
    xdotool keydown "$sym"
    expect "key $vk down" "$sym"
    xdotool keyup "$sym"
    expect "key $vk up" "$sym released"
  done <<'KEYS'
semicolon 0xBB
apostrophe 0xBA
minus 0xBD
bracketleft 0xC0
bracketright 0xDB
backslash 0xDD
equal 0xDE
KP_5 0x65
KP_Enter 0x0D
Caps_Lock 0x14
Up 0x26
0 0x30
KEYS
  # Held long enough for the key to repeat: it stays down throughout.
  set_mark
  xdotool keydown x
  sleep 1
  xdotool keyup x
  expect "key 0x58 up" "X released"
  [ "$(lines_since | tr '\n' ' ')" = "key 0x58 down key 0x58 up " ] ||
    fail "a held key flickered: $(lines_since | tr '\n' ' ')"
  # A key still held when the window loses the focus counts as released.
  set_mark
  xdotool keydown b
  expect "key 0x42 down" "B"
  "$helper" unfocus
  expect "key 0x42 up" "the focus went away while B was held"
  xdotool keyup b

  # Close, as a window manager does it.
  "$helper" close "$wid" || fail "could not send the close request"
  wait_for 10 gone || fail "the program did not end when its window was closed"
  wait "$smoke_pid"
  rc=$?
  smoke_pid=""
  [ "$rc" = 0 ] || fail "exit code $rc after the close, not 0"
  [ ! -s "$work/err" ] || fail "something was printed on stderr"

  end_process "$xvfb_pid"
  xvfb_pid=""
  rm -rf "$work/run" "$work/display"
  echo "ok: depth $depth: title, geometry, fixed frame, icon, pixels, keys, silent sound, close"
}

check_no_display
run_at_depth 24
bench=""
run_at_depth 16
echo "sdl smoke: all passed"
