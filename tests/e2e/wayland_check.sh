#!/usr/bin/env bash
# End-to-end check of the desktop game on native Wayland (SDL_VIDEODRIVER=wayland):
#   - under weston (its X11 back end inside a private Xvfb, so that real key
#     events reach it; the kiosk shell puts the one window at the output's
#     corner): the window's buffers have the designed client size, its app id
#     is the desktop entry's name, the title screen shows, and a held key,
#     sent once the game has the keyboard, reaches the game and ends the title
#     (by the game's protocol log, it draws again sooner than the title would
#     end by itself), LEVEL 1 or its deal follows, and the game writes
#     nothing on stderr besides the protocol log;
#   - under sway (wlroots, headless): the window is floated at its designed
#     size with the app id tq316-speed, its title shows, and the compositor's
#     polite close (swaymsg kill) ends the game with exit code 0 and nothing on
#     stderr. (Keys are not sent there: SDL 2.26 crashes on the keymap of the
#     virtual keyboards that headless wlroots takes keys from.)
# A compositor that cannot start here, or sway without a writable /dev/shm,
# makes the check skip (exit 77) with the reason. Run as root, the compositors and the game run as the user nobody:
# sway refuses to run as root.
#
# Usage: wayland_check.sh TQ316_SPEED READ_LCD
set -u
# Every background job in a process group of its own: the compositors and the
# games are started through a shell function (as another user), so the job's
# own process is a subshell, and only its whole group ends them all.
set -m
# shellcheck source=scripts/lib/compositor.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/compositor.sh"
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 2 2 "wayland_check.sh TQ316_SPEED READ_LCD" "$@"
{ read -r game; read -r read_lcd; } < <(realpath -m "$1" "$2")
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
e2e_begin
chmod 755 "$work"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -- -"$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; failed=1; return 1; }
# A compositor that cannot start skips the rest; what already failed stays a failure.
skip() { echo "SKIP: $*"; [ "$failed" = 0 ] || exit 1; exit 77; }

tool=$(missing_tool weston sway swaymsg grim Xvfb xdotool import python3) &&
  skip "no $tool here (scripts/setup-debian.sh --tests installs it)"

# Who runs the compositors and the game (the user nobody when we are root),
# and their own runtime folder.
runtime=$work/runtime
wayland_user "$work" "$runtime"
cp -r "$(dirname "$game")" "$work/game" && printf '0,0' >"$work/game/TQ316_ini.txt"
chmod -R a+rX "$work/game"

# The LCD of a screenshot ($1, a PPM) with the window's client area at ($2, $3).
lcd_of() { mapfile -t lcd < <("$read_lcd" "$1" "$2" "$3"); }
title_in() { lcd_of "$@" && row_is 1 "      {233}Speed{232}"; }
deal_in() { lcd_of "$@" && grid_of_lcd && level_1_or_its_deal; }

# --- weston, with real keys ------------------------------------------------------------
start_xvfb 960x360x24 || exit 1
pids+=("$xvfb_pid")
xhost +si:localuser:nobody >/dev/null 2>&1 || true  # the compositor's user may draw here
compositor_start "$work/weston.log" weston-x11 "$DISPLAY" tq316-weston 880 330
pids+=("$comp_pid")
wait_for 10 test -S "$runtime/tq316-weston" || skip "weston did not start: $(tail -n 3 "$work/weston.log")"
# weston draws its cursor where the pointer is: on the case, away from the LCD.
xdotool mousemove 870 320
(cd "$work/game" && "${as_user[@]}" WAYLAND_DISPLAY=tq316-weston SDL_VIDEODRIVER=wayland \
  WAYLAND_DEBUG=client ./tq316-speed >"$work/weston-game.out" 2>"$work/weston-game.err") &
pids+=("$!")
shot() { import -window root -depth 8 "ppm:$work/$1.ppm" 2>/dev/null; }
title_on_weston() { shot w1 && title_in "$work/w1.ppm" 0 0; }
if wait_for 15 title_on_weston; then
  grep -q 'set_app_id("tq316-speed")' "$work/weston-game.err" ||
    fail "weston: the window's app id is not tq316-speed"
  grep -q 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, 880, 330,' "$work/weston-game.err" &&
    pass "weston: the title screen shows in buffers of the designed 880 x 330, app id tq316-speed" ||
    fail "weston: no buffer of the designed 880 x 330"
  weston_window=$(xdotool search --class weston | head -n 1)
  # A key sent before the compositor gave the game the keyboard is lost: the
  # key goes only once the game's log shows the keyboard's enter event.
  keyboard_entered() { grep -qE 'wl_keyboard@[0-9]+\.enter\(' "$work/weston-game.err"; }
  wait_for 15 keyboard_entered || fail "weston: the game's window never got the keyboard"
  # The key pressed, as the game's protocol log shows it received.
  key_reached() { grep -qE 'wl_keyboard@[0-9]+\.key\([0-9]+, [0-9]+, [0-9]+, 1\)' "$work/weston-game.err"; }
  # The key reaches weston only while weston's own X window has the X server's
  # focus, which a loaded machine may give late: the key goes again, focus
  # first, until the game's log shows it arrived. (On two cores beside a
  # build, three tries in 20 s were not enough: the deadline is generous, as
  # it costs nothing where the key arrives.)
  key_sent() {
    timeout 10 xdotool windowfocus --sync "$weston_window" 2>/dev/null
    xdotool keydown space
    wait_for 4 key_reached && return 0
    xdotool keyup space
    return 1
  }
  wait_for 90 key_sent || fail "weston: the held key never reached the game"
  # Whether the key ended the title is judged from the game's protocol log, in
  # the game's own time (a screenshot may come seconds late on a loaded
  # machine): left alone, the title ends five seconds after its last glyph at
  # the earliest, so a frame drawn sooner, after the key, is the key's doing.
  frames_read() {
    read -r title_drawn key_down next_frame < <("$here/frames_around_key.py" "$work/weston-game.err") &&
      [ "$next_frame" != - ]
  }
  wait_for 20 frames_read
  if [ "$key_down" = - ]; then
    :  # said above
  elif [ "$next_frame" = - ]; then
    fail "weston: the game drew nothing after the key (the game: $(grep -v "^\[" "$work/weston-game.err" | tail -n 3))"
  elif [ "$title_drawn" = - ]; then
    fail "weston: the protocol log shows no frame of the title before the key"
  elif [ $((key_down - title_drawn)) -gt 3000 ]; then
    pass "weston: the key reached the game $((key_down - title_drawn)) ms into the title, too late to tell from the title's own end"
  elif [ $((next_frame - title_drawn)) -ge 5000 ]; then
    fail "weston: the first frame after the key came $((next_frame - key_down)) ms after it, $((next_frame - title_drawn)) ms after the title's: the key did not end the title" ||
      echo "the game's keyboard events: $(grep -E 'wl_keyboard@[0-9]+\.(enter|leave|key)\(' "$work/weston-game.err" | tail -n 6)"
  else
    pass "weston: a held key ended the title: the next frame $((next_frame - key_down)) ms after the key ($((key_down - title_drawn)) ms into the title)"
  fi
  # What that frame began: LEVEL 1, or a later screen of its deal for a
  # screenshot that came late.
  deal_on_weston() { shot w2 && deal_in "$work/w2.ppm" 0 0; }
  if wait_for 20 deal_on_weston; then
    pass "weston: LEVEL 1 and its deal came after the key"
  else
    fail "weston: neither LEVEL 1 nor its deal after a held key (the game: $(grep -v "^\[" "$work/weston-game.err" | tail -n 3))"
  fi
  xdotool keyup space
  # Nothing but the protocol log (its lines start with a time in brackets):
  # libX11's settings must not reach the Wayland side (xkbcommon's Compose file).
  others=$(grep -v '^\[' "$work/weston-game.err" | head -n 3)
  [ -z "$others" ] && pass "weston: nothing on stderr but the protocol log" ||
    fail "weston: the game wrote on stderr: $others"
else
  fail "weston: the title screen did not show at the output's corner"
fi

# --- sway, with its polite close ----------------------------------------------------
# sway's renderer makes its buffers in /dev/shm, which may not be writable
# here (a chroot with /dev merely bound): it then starts but shows nothing.
shm_writable() { "${as_user[@]}" sh -c 'f=$(mktemp /dev/shm/tq316-XXXXXX) && rm -f "$f"' 2>/dev/null; }
shm_writable ||
  skip "sway: /dev/shm ($(stat -f -c %T /dev/shm 2>/dev/null || echo missing)) is not writable by the compositor's user, and sway makes its buffers there"
printf 'output HEADLESS-1 resolution 1600x900\nfor_window [app_id="tq316-speed"] floating enable\n' \
  >"$work/sway.conf"
chmod a+r "$work/sway.conf"
compositor_start "$work/sway.log" sway "$work/sway.conf"
pids+=("$comp_pid")
wait_for 10 wayland_socket "$runtime" sway >/dev/null || skip "sway did not start: $(tail -n 3 "$work/sway.log")"
display=$(wayland_socket "$runtime" sway)
ipc=$(ls "$runtime"/sway-ipc.*.sock | head -n 1)
sway_user() { "${as_user[@]}" WAYLAND_DISPLAY="$display" SWAYSOCK="$ipc" "$@"; }
(cd "$work/game" && sway_user env SDL_VIDEODRIVER=wayland ./tq316-speed >"$work/sway-game.out" 2>"$work/err"
 echo $? >"$work/sway-game.rc") &
pids+=("$!")
# The game's window in sway's tree: its app id and client rectangle.
window_of_game() {
  sway_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "tq316-speed":
        r = node["window_rect"]
        print(r["width"], r["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' >"$work/window" && test -s "$work/window"
}
# The window comes at SDL's first size, then the game sets its own up.
designed_size() { window_of_game && [ "$(cat "$work/window")" = "880 330" ]; }
if wait_for 10 window_of_game; then
  wait_for 10 designed_size && pass "sway: a window with app id tq316-speed, 880 x 330" ||
    fail "sway: the game's window is $(cat "$work/window"), not 880 x 330"
  title_on_sway() {
    sway_user grim -t ppm - >"$work/s1.ppm" 2>/dev/null && read -r cx cy < <("$read_lcd" --find "$work/s1.ppm") &&
      title_in "$work/s1.ppm" "$cx" "$cy"
  }
  wait_for 15 title_on_sway && pass "sway: the title screen shows" || fail "sway: no title screen"
  sway_user swaymsg '[app_id="tq316-speed"] kill' >/dev/null
  if wait_for 5 test -s "$work/sway-game.rc"; then
    [ "$(cat "$work/sway-game.rc")" = 0 ] && [ ! -s "$work/err" ] &&
      pass "sway: the compositor's close ended the game with exit code 0" ||
      fail "sway: after the close, exit code $(cat "$work/sway-game.rc"), stderr: $(cat "$work/err")"
  else
    fail "sway: the game was still running 5 s after the compositor's close"
  fi
else
  fail "sway: no window with app id tq316-speed ($(cat "$work/err" 2>/dev/null))"
fi

e2e_end wayland
