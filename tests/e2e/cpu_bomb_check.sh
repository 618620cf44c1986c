#!/usr/bin/env bash
# The desktop game under Xvfb with 250 of its 256 glyph pictures replaced by one
# that is small and legal but costs much CPU to decode:
#   gif   a 45 KB GIF whose image really holds 16384 x 4096 pixels (256 MiB
#         decoded: the first few fit the picture budget, the rest do not);
#   jpeg  a 180 KB progressive JPEG of 4096 x 4096 in 499 scans, its end mark
#         cut off.
# The six glyphs of the title's "Speed" and its blank stay, so that the title
# can be read: it must show within LIMIT seconds of the launch (5 by default),
# with nothing on stderr. Prints one line per case: "CASE title_ms result".
#
# Usage: cpu_bomb_check.sh TQ316_SPEED READ_LCD CPU_BOMBS [LIMIT [CASE...]]
set -u

if [ $# -lt 3 ]; then
  echo "usage: cpu_bomb_check.sh TQ316_SPEED READ_LCD CPU_BOMBS [LIMIT [CASE...]]" >&2
  exit 2
fi
game=$(realpath "$1")
read_lcd=$(realpath "$2")
bombs=$(realpath "$3")
limit=${4:-5}
shift $(($# > 3 ? 4 : 3))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(gif jpeg)
work=$(mktemp -d)
xvfb_pid="" game_pid=""
lcd=("" "" "" "")
failed=0

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

pass() { :; }
fail() {
  echo "FAIL: $case: $*"
  echo "--- last LCD rows read:"
  printf '|%s|\n' "${lcd[@]}"
  echo "--- game stderr:"
  cat "$work/err" 2>/dev/null
  failed=1
  return 1
}
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"

# The title's row as far as the kept glyphs show it (the hostile {233} may
# show as anything).
bombed_title_shown() { read_screen && [[ ${lcd[1]} == *"Speed{232}"* ]]; }

export SDL_AUDIODRIVER=dummy
start_xvfb || exit 1
for case in "${cases[@]}"; do
  "$bombs" "$case" "$work/bomb" || { fail "cpu_bombs $case failed"; continue; }
  rm -rf "$work/run"
  cp -r "$(dirname "$game")" "$work/run" || { fail "cannot copy the game folder"; continue; }
  printf '0,0' >"$work/run/TQ316_ini.txt"
  for code in $(seq 0 255); do
    case $code in 32 | 83 | 100 | 101 | 112 | 232) continue ;; esac  # " Speed" and the frame's end
    cp "$work/bomb" "$work/run/res/chr/c$(printf %03d "$code").g_"
  done
  start=$(now_ms)
  (cd "$work/run" && exec "$game" >"$work/out" 2>"$work/err") &
  game_pid=$!
  if wait_for "$limit" bombed_title_shown; then
    took=$(($(now_ms) - start)) result=PASS
    [ -s "$work/err" ] && { result=FAIL; fail "output on stderr"; }
  else
    took=- result=FAIL
    fail "no title within $limit s of the launch"
  fi
  gone && { result=FAIL; fail "the game ended"; }
  stop_game
  echo "$case $took $result"
done
exit "$failed"
