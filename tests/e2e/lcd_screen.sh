# Shared by the end-to-end scripts: reading the LCD from screenshots of the X
# display, and playing the game with xdotool.
#
# Source it first: it brings scripts/lib/e2e.sh (the prologue, pass and fail,
# which a check may define again after it). Its helpers need `work` (a scratch
# folder) and `read_lcd` (the reader program); DISPLAY must name the X server
# the game shows on.
# shellcheck shell=bash
# shellcheck source=scripts/lib/e2e.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/e2e.sh"

# Screenshot of the whole screen, read into lcd[0..3] (the window's client area
# is at (0, 0) when there is no window manager) and into grid[20 * row + column],
# one cell each: one character, or {code} for the characters outside ASCII.
read_screen() {
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || return 1
  mapfile -t lcd < <("$read_lcd" "$work/shot.ppm" 0 0) || return 1
  grid_of_lcd
}

# grid[20 * row + column] from the rows in lcd[0..3].
grid_of_lcd() {
  local r cells
  grid=()
  [ "${#lcd[@]}" = 4 ] || return 1
  for r in 0 1 2 3; do
    mapfile -t cells < <(grep -o '{[0-9]*}\|.' <<<"${lcd[r]}")
    [ "${#cells[@]}" = 20 ] || return 1
    grid+=("${cells[@]}")
  done
}

# The cell at column $2 of row $1 of the last screen read.
cell() { printf '%s' "${grid[20 * $1 + $2]:-}"; }

# Every cell outside the cards and piles is blank, as during play: no countdown,
# no message at the end of a deal.
only_the_field_shown() {
  local r c
  for r in 0 1 2 3; do
    for c in $(seq 0 19); do
      case "$r:$c" in
        [01]:1[0-3] | [01]:15 | [01]:18 | [23]:1[5-8]) ;;
        *) [ "${grid[20 * r + c]}" = " " ] || return 1 ;;
      esac
    done
  done
}

# A whole row as it must read, padded with blanks to its 20 cells ({code} is one cell).
row_is() {
  local cells
  cells=$(grep -o '{[0-9]*}\|.' <<<"$2" | wc -l)
  [ "${lcd[$1]}" = "$2$(printf '%*s' $((20 - cells)) '')" ]
}
row_starts() { [ "${lcd[$1]#"$2"}" != "${lcd[$1]}" ]; }

# 1 to 13 for a rank letter, 0 for anything else.
rank_of() {
  local letters=A23456789TJQK i
  for i in $(seq 13); do
    [ "$1" = "${letters:i-1:1}" ] && { echo "$i"; return; }
  done
  echo 0
}

# The key that the game's own rules choose on the field of the last screen read
# (read_lcd --next-key or --yield-key): sets key (1 to 4) and pile (the column
# of the pile its card goes onto, or "-"). Returns 1 when there is no such key,
# 2 when the screen is no playing field.
choose_key() {
  local choice
  choice=$(printf '%s\n' "${lcd[@]}" | "$read_lcd" "$1") || return
  read -r key pile <<<"$choice"
}

title_shown() { read_screen && row_is 1 "      {233}Speed{232}" && row_is 0 "" && row_is 2 "" && row_is 3 ""; }
# The deal has begun: a card of the player's, suit and rank, in the first slot
# (from the first card dealt on, a played card's place is filled at once).
first_card_dealt() { [[ "$(cell 2 15)" =~ ^\{23[25]\}$ ]] && [ "$(rank_of "$(cell 3 15)")" != 0 ]; }
# LEVEL 1 / GAME START, or the deal after it: the level screen holds two
# seconds, which a screenshot on a loaded machine can miss.
level_1_or_its_deal() { { row_is 1 "  LEVEL 1" && row_is 2 "  GAME START"; } || first_card_dealt; }
level_1_or_deal_shown() { read_screen && level_1_or_its_deal; }
# The whole game-over screen: its four lines are drawn one glyph after another.
game_over_shown() {
  read_screen && row_is 0 "    GAME OVER" && row_starts 1 "     LEVEL " && row_starts 2 "     SCORE " &&
    row_starts 3 "   TOTAL SCORE "
}

# The field as the game shows it between moves: nothing but both piles open,
# the player's four open cards and the computer's four. Sets ranks[0..3] (the
# player's) and cards (the player's cells, for comparison).
field_read() {
  local s c
  only_the_field_shown || return 1
  [ "$(rank_of "$(cell 1 18)")" != 0 ] && [ "$(rank_of "$(cell 1 15)")" != 0 ] || return 1
  [[ "$(cell 0 18)$(cell 0 15)" =~ ^(\{23[2345]\}){2}$ ]] || return 1
  cards=""
  for s in 0 1 2 3; do
    c=$(cell 2 $((15 + s)))
    ranks[s]=$(rank_of "$(cell 3 $((15 + s)))")
    [[ "$c" =~ ^\{23[25]\}$ ]] && [ "${ranks[s]}" != 0 ] || return 1
    [[ "$(cell 0 $((10 + s)))" =~ ^\{23[34]\}$ ]] || return 1
    [ "$(rank_of "$(cell 1 $((10 + s)))")" != 0 ] || return 1
    cards+="$c$(cell 3 $((15 + s)))"
  done
}
field_shown() { read_screen && field_read; }

# The same field later in a deal, where emptied slots and closed piles are
# blank; at least one pile is open.
play_field_read() {
  local s
  only_the_field_shown || return 1
  card_or_blank 1 18 && card_or_blank 1 15 || return 1
  for s in 0 1 2 3; do
    card_or_blank 3 $((15 + s)) && card_or_blank 1 $((10 + s)) || return 1
  done
  [ "$(cell 1 18)$(cell 1 15)" != "  " ]
}

# The cell at column $2 of row $1 shows a card's rank (its suit is in the row
# above), or both cells are blank.
card_or_blank() {
  [ "$(rank_of "$(cell "$1" "$2")")" != 0 ] || [ "$(cell $(($1 - 1)) "$2")$(cell "$1" "$2")" = "  " ]
}

# Holds a key long enough for the game's 5 ms polls to see it, also across a
# beep, which holds the game for 120 ms.
press() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

# Starts a private Xvfb (small, 24 bits, unless SCREEN says otherwise, with any
# further options of Xvfb's) and points DISPLAY and SDL at it: sets xvfb_pid;
# prints why and returns 1 when the server does not come up.
# Usage: start_xvfb [SCREEN [OPTION...]]
start_xvfb() {
  local tool
  if tool=$(missing_tool Xvfb xdotool import); then
    echo "FAIL: missing program: $tool (scripts/setup-debian.sh --tests)"
    return 1
  fi
  xvfb_start "$work/display" "${1:-960x360x24}" "${@:2}" ||
    { echo "FAIL: Xvfb did not start: $(xvfb_why "$work/display")"; return 1; }
  export DISPLAY=$xvfb_display SDL_VIDEODRIVER=x11
  unset WAYLAND_DISPLAY
}

# Ends the game started by launch_game, if it runs.
stop_game() {
  end_process "${game_pid:-}"
  game_pid=""
}

# launch_game [SETTINGS [own]]: starts the game in a fresh copy of its folder
# (SETTINGS the settings file's text, by default "0,1": the small window, sound
# on; with "own", a device picture of the user's own: the generated one with
# one byte changed) and waits for its window: sets game_pid and wid. Needs
# `game`, the executable; the array game_args, if set, is its command line.
launch_game() {
  # A game left by a failed step would be found in place of the new one.
  stop_game
  rm -rf "$work/run"
  cp -r "$(dirname "$game")" "$work/run" || fail "cannot copy the game folder" || return 1
  printf '%s' "${1:-0,1}" >"$work/run/TQ316_ini.txt"
  if [ "${2:-}" = own ]; then
    printf '\x01' | dd of="$work/run/res/chr/TQ-316.g_" bs=1 seek=4000 conv=notrunc status=none
  fi
  (cd "$work/run" && exec "$game" ${game_args[@]+"${game_args[@]}"} >"$work/out" 2>"$work/err") &
  game_pid=$!
  wid=$(timeout 20 xdotool search --sync --name '^TQ-316 SPEED$' | head -n 1)
  [ -n "$wid" ] || fail "no window titled TQ-316 SPEED within 20 s"
}

# play_a_card PRESS WHAT: plays one of the player's cards and watches it land
# on the pile that the rules choose. `PRESS N` presses the key of the player's
# N-th card (1 to 4); WHAT names that key in the messages. A key for a card that
# fits nowhere hands the computer its move instead, which changes the field
# until one of the player's cards fits.
play_a_card() {
  local press=$1 what=$2 end s key pile r before rc
  end=$(($(now_ms) + 30000))
  while [ "$(now_ms)" -lt "$end" ]; do
    field_shown || { sleep 0.05; continue; }
    choose_key --next-key
    rc=$?
    if [ "$rc" = 1 ]; then
      "$press" 1
      continue
    fi
    [ "$rc" = 0 ] || { sleep 0.05; continue; }
    s=$((key - 1))
    r=${ranks[s]}
    before=$cards
    "$press" $((s + 1))
    # The computer moves at most every 4.5 s at level 1 and may cover the pile
    # just after; then the field is read again and another card is played.
    landed() {
      read_screen && [ "$(rank_of "$(cell 1 "$pile")")" = "$r" ] &&
        field_read && [ "$cards" != "$before" ]
    }
    # A few seconds: a screenshot can take one on a loaded machine.
    if wait_for 6 landed; then
      pass "$what $((s + 1)) played the player's card of rank $r onto the pile in column $pile"
      return 0
    fi
  done
  fail "no $what 1 to 4 played a card within 30 s"
}

# From the title screen to the LEVEL 1 / GAME START screen (or its deal), with a held key.
# Needs `wid`, the game's window.
to_level_1() {
  wait_for 15 title_shown || fail "the title screen did not show" || return 1
  timeout 10 xdotool windowfocus --sync "$wid" || fail "the window could not be given the focus" || return 1
  xdotool keydown space
  # The title ends by itself after 5 s; the rest of the time is for a slow
  # machine (sanitizer builds under load).
  wait_for 20 level_1_or_deal_shown
  local seen=$?
  xdotool keyup space
  [ "$seen" = 0 ] || { show_threads; fail "a held key did not bring up the LEVEL 1 / GAME START screen or its deal"; } ||
    return 1
}

# Where the game's threads are, for a game that seems stuck: their kernel wait
# channels, and their stacks when gdb is at hand.
show_threads() {
  local t
  [ -n "${game_pid:-}" ] && kill -0 "$game_pid" 2>/dev/null || { echo "--- the game is not running"; return; }
  echo "--- the game's threads (state, wait channel):"
  for t in /proc/"$game_pid"/task/*; do
    echo "  $(cat "$t/comm" 2>/dev/null): $(awk '{ print $3 }' "$t/stat" 2>/dev/null) $(cat "$t/wchan" 2>/dev/null)"
  done
  command -v gdb >/dev/null &&
    timeout 60 gdb -p "$game_pid" -batch -nx -ex "thread apply all bt 30" 2>/dev/null | grep '^#\|^Thread'
}

# Gives the computer every move it can: while one of its cards fits, each key
# is one for a player's card that fits no pile (or an emptied slot), so the
# computer plays at once and soon wins the deal, which ends the game. Otherwise
# the player plays a card that fits; when nobody can play, the game turns up new
# centre cards by itself.
play_to_game_over() {
  local end start key pile presses=0
  start=$(now_ms)
  end=$((start + 180000))
  while [ "$(now_ms)" -lt "$end" ]; do
    read_screen || { sleep 0.05; continue; }
    if row_is 0 "    GAME OVER"; then
      # The rest of the screen follows within a few glyphs' time.
      wait_for 10 game_over_shown ||
        fail "the game-over screen lacks its LEVEL, SCORE or TOTAL SCORE line" || return 1
      pass "GAME OVER showed after $((($(now_ms) - start) / 1000)) s and $presses key presses"
      return 0
    fi
    # Keys go only to a screen that shows nothing but the field: one pressed
    # during the message at the end of the deal could still be down when GAME
    # OVER comes up, and would end that screen before it is read.
    if ! play_field_read || ! choose_key --yield-key; then
      sleep 0.05
      continue
    fi
    press "$key"
    presses=$((presses + 1))
  done
  fail "no GAME OVER within 180 s"
}

