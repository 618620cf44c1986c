#!/usr/bin/env bash
# End-to-end check of the desktop game under Xvfb: title, a deal played with real
# keys, and a polite close on the title, during a deal and on the game-over screen.
#
# Usage: desktop_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER
# The game runs in a temporary copy of the folder that holds the executable (its
# res/ and settings file), with the small window and sound on. Everything is
# polled against deadlines; the screen is read from screenshots with read_lcd.
set -u
# The screen reading and playing helpers, and the prologue.
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 3 3 "desktop_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER" "$@"
{ read -r game; read -r read_lcd; read -r helper; } < <(realpath -m "$1" "$2" "$3")
# A fail ends the run that is in progress; the steps after it in that run are skipped.
e2e_begin

# Starts the game in a fresh copy of its folder and waits for its window.
start_game() {
  launch_game || return 1
  [ "$(xdotool getwindowname "$wid")" = "TQ-316 SPEED" ] ||
    fail "the window title is '$(xdotool getwindowname "$wid")'" || return 1
  geometry_ok() {
    [ "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')" \
      = "X=0 Y=0 WIDTH=880 HEIGHT=330 " ]
  }
  wait_for 10 geometry_ok ||
    fail "the window is not 880 x 330 at (0, 0): $(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')" ||
    return 1
}

# Closes the window as a window manager does; the game must end with exit code
# 0 within five seconds and print nothing on stderr.
close_politely() {
  local rc
  "$helper" close "$wid" || fail "$1: the close request could not be sent" || return 1
  wait_for 5 gone || fail "$1: the game was still running 5 s after its window was closed" || return 1
  wait "$game_pid"
  rc=$?
  game_pid=""
  [ "$rc" = 0 ] || fail "$1: exit code $rc after the close, not 0" || return 1
  [ ! -s "$work/err" ] || fail "$1: the game printed on stderr" || return 1
  pass "$1: the window closed, exit code 0"
}

# From a fresh start to the first deal's field, with the title ended by a held key.
to_first_field() {
  to_level_1 || return 1
  pass "a key ended the title; LEVEL 1 and GAME START showed"
  # Two seconds of level screen, the shuffle, eight beeps of the deal and the countdown.
  wait_for 20 field_shown || fail "the field of the first deal did not show" || return 1
  pass "the field showed: four open cards a side, two centre piles, no countdown"
}

# One run of the game on the title screen: the title, then a close.
run_title() {
  start_game || return
  wait_for 15 title_shown || fail "row 1 does not read {233}Speed{232} from column 6" || return
  pass "title screen: row 1 reads {233}Speed{232} from column 6; window title TQ-316 SPEED"
  close_politely "close on the title screen"
}

run_deal() {
  start_game || return
  to_first_field || return
  play_a_card press key || return
  read_screen && play_field_read || fail "the deal's field is gone before the close" || return
  close_politely "close during a deal"
}

run_game_over() {
  start_game || return
  to_first_field || return
  play_to_game_over || return
  close_politely "close on the game-over screen"
}

start_xvfb || exit 1

for run in run_title run_deal run_game_over; do
  "$run"
  # A run that failed may leave its game behind.
  stop_game
done
e2e_end desktop
