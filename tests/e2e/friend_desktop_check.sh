#!/usr/bin/env bash
# The desktop game against a friend under Xvfb: a headless friend
# (tools/friend_client) makes a room on the real room server on loopback, and
# the SDL game, started with --friend and the friend's link, joins it. Its LCD,
# read from screenshots, shows the deal with the friend's cards where the
# computer's are (the very cards the friend's own LCD shows as its own); a real
# key plays a card; the window closed, the friend is told its friend is away.
# Then the other way round: the SDL game started with --friend alone makes the
# room, prints its link on a line of its own and shows the code until the
# headless friend joins with it.
#
# Usage: friend_desktop_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER SERVER FRIEND_CLIENT
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 5 5 "friend_desktop_check.sh TQ316_SPEED READ_LCD X11_WM_HELPER SERVER FRIEND_CLIENT" "$@"
{ read -r game; read -r read_lcd; read -r helper; read -r server; read -r friend; } \
  < <(realpath -m "$1" "$2" "$3" "$4" "$5")
e2e_begin
server_pid="" friend_pid=""
trap 'end_process "$friend_pid" "$server_pid"; e2e_cleanup' EXIT

# The friend's last LCD, as it printed it: friend_rows[0..3].
friend_read() {
  local line
  line=$(grep '^lcd ' "$work/friend.out" | tail -n 1) || return 1
  IFS='|' read -r -a friend_rows <<<"${line#lcd * }"
  [ "${#friend_rows[@]}" = 4 ]
}
# The ranks of four cards in a row of cells, from column $2 of grid row $1 of the last screen.
ranks_at() {
  local s out=""
  for s in 0 1 2 3; do out+=$(cell "$1" $(($2 + s))); done
  printf '%s' "$out"
}
# The desktop shows the friend's four cards, in columns 11-14, as the friend shows them as its own in 16-19.
mirrored() {
  read_screen && field_read && friend_read || return 1
  local theirs
  theirs=$(grep -o '{[0-9]*}\|.' <<<"${friend_rows[3]}" | sed -n '16,19p' | tr -d '\n')
  [ "$(ranks_at 1 10)" = "$theirs" ]
}

start_xvfb || exit 1
"$server" --port 0 --clock-rate 2 >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
server_up() { head -n 1 "$work/server.out" | grep -q '^http://'; }
wait_for 20 server_up || { fail "the room server did not start: $(cat "$work/server.err")"; exit 1; }
url=$(head -n 1 "$work/server.out")

# A slow friend, so that the desktop's keys have time to find a card that fits.
"$friend" --server "$url" --reaction 1500 --jitter 500 >"$work/friend.out" 2>"$work/friend.err" &
friend_pid=$!
seated() { grep -q '^room ' "$work/friend.out"; }
wait_for 20 seated || { fail "the friend took no seat: $(cat "$work/friend.err")"; exit 1; }
link=$(awk '/^link /{ print $2; exit }' "$work/friend.out")
[[ $link == "$url?room="* ]] || { fail "the friend's link '$link' is not $url?room=CODE"; exit 1; }
pass "the friend made a room on $url: $link"

game_args=(--friend "$link")
if launch_game; then
  if wait_for 30 field_shown; then
    pass "the desktop game joined with the link and shows the deal's field"
    wait_for 10 mirrored && pass "the friend's four cards in columns 11-14 are those the friend shows as its own" ||
      fail "the desktop's columns 11-14 read '$(ranks_at 1 10)', the friend's own cards '${friend_rows[3]:15:4}'"
    timeout 10 xdotool windowfocus --sync "$wid" || fail "the window could not be given the focus"
    play_a_card press key
    "$helper" close "$wid" || fail "the close request could not be sent"
    if wait_for 10 gone; then
      wait "$game_pid"
      rc=$?
      game_pid=""
      [ "$rc" = 0 ] && pass "the window closed, exit code 0" || fail "exit code $rc after the close"
    else
      fail "the game was still running 10 s after its window was closed"
    fi
    friend_away() { friend_read && [[ ${friend_rows[0]} == AWAY* ]]; }
    wait_for 20 friend_away && pass "the friend was told: ${friend_rows[0]:0:7}" ||
      fail "the friend did not show the desktop game away: |${friend_rows[0]}|"
  else
    fail "the desktop game showed no field within 30 s (its output: $(cat "$work/out"))"
  fi
fi

# The desktop game makes the room.
end_process "$friend_pid"
friend_pid=""
game_args=(--friend --server "$url")
if launch_game; then
  printed() { grep -q '^http' "$work/out"; }
  if wait_for 20 printed; then
    link=$(grep -m 1 '^http' "$work/out")
    code=${link##*room=}
    [[ $link == "$url?room=$code" ]] && pass "the desktop game printed its room's link on a line of its own: $link" ||
      fail "the printed line '$link' is not $url?room=CODE"
    wait_for 10 eval 'read_screen && row_is 1 "  ROOM $code"' && pass "its LCD shows ROOM $code while it waits" ||
      fail "its LCD does not show ROOM $code"
    "$friend" --server "$url" --code "$code" --reaction 1500 >"$work/friend.out" 2>"$work/friend.err" &
    friend_pid=$!
    wait_for 30 field_shown && pass "the friend joined with the code: the deal's field shows" ||
      fail "no field after the friend joined"
  else
    fail "the desktop game printed no link within 20 s (stdout: $(cat "$work/out"))"
  fi
  "$helper" close "$wid" || fail "the close request could not be sent"
  wait_for 10 gone || fail "the game was still running 10 s after its window was closed"
fi
e2e_end friend_desktop
