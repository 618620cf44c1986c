#!/usr/bin/env bash
# The desktop game under Xvfb with 250 of its 256 glyph pictures replaced by one
# that is small and legal but costs much CPU to decode:
#   gif   a 45 KB GIF whose image really holds 16384 x 4096 pixels (256 MiB
#         decoded: the first few fit the picture budget, the rest do not);
#   jpeg  a 180 KB progressive JPEG of 4096 x 4096 in 499 scans, its end mark
#         cut off.
# The six glyphs of the title's "Speed" and its blank stay, so that the title
# can be read: it must show within LIMIT seconds of the launch (5 by default),
# with nothing on stderr. Prints one line per case: "CASE title_ms peak_kib
# result", peak_kib the game's peak resident memory (VmHWM).
#
# With --wine EXE, TQ316_SPEED is the Linux game (the native build's game/,
# whose res/ the Windows build packs) and EXE the Windows game, put in a copy
# of that folder and run under Wine in a fresh prefix (made before the clock
# starts); there the system decodes the pictures, after the game has read
# their headers.
#
# Usage: cpu_bomb_check.sh [--wine EXE] TQ316_SPEED READ_LCD CPU_BOMBS [LIMIT [CASE...]]
set -u

wine=0 exe=""
if [ "${1:-}" = --wine ]; then
  wine=1 exe=$(realpath "$2")
  shift 2
fi
if [ $# -lt 3 ]; then
  echo "usage: cpu_bomb_check.sh [--wine EXE] TQ316_SPEED READ_LCD CPU_BOMBS [LIMIT [CASE...]]" >&2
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
  ((wine)) && WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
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
bombed_title_shown() {
  if ((wine)); then
    wine_title_shown
  else
    read_screen && [[ ${lcd[1]} == *"Speed{232}"* ]]
  fi
}

# Under Wine (no window manager) the game's window is wherever Wine puts it;
# the X window xdotool finds is the client area with its sunken edge of 2
# pixels around it.
wine_title_shown() {
  local wid X Y WIDTH HEIGHT SCREEN WINDOW
  wid=$(xdotool search --name '^TQ-316 SPEED$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || return 1
  mapfile -t lcd < <("$read_lcd" "$work/shot.ppm" $((X + 2)) $((Y + 2))) || return 1
  [[ ${lcd[1]:-} == *"Speed{232}"* ]]
}

# The peak resident memory of the game's process (under Wine, of the .exe's).
peak_kib() {
  local pid=$game_pid peak=0 p
  # Under Wine, the processes whose command line names the run's own folder
  # (mktemp's name, in either form of the path), none of another's game.
  ((wine)) && pid=$(pgrep -f "$(basename "$work").run.$(basename "$exe")" | tr '\n' ' ')
  for p in $pid; do
    p=$(awk '/^VmHWM:/ { print $2 }' "/proc/$p/status" 2>/dev/null)
    [ -n "$p" ] && [ "$p" -gt "$peak" ] && peak=$p
  done
  echo "$peak"
}

# Waits for the title as bombed_title_shown does, recording the peak memory.
watch_for_title() {
  local end=$(($(now_ms) + limit * 1000)) p
  peak=0
  while :; do
    p=$(peak_kib)
    [ "$p" -gt "$peak" ] && peak=$p
    bombed_title_shown && return 0
    [ "$(now_ms)" -lt "$end" ] || return 1
    sleep 0.05
  done
}

export SDL_AUDIODRIVER=dummy
start_xvfb 1280x1024x24 || exit 1
if ((wine)); then
  for tool in wine wineserver; do
    command -v "$tool" >/dev/null || { echo "FAIL: missing program: $tool (scripts/setup-debian.sh --tests)"; exit 1; }
  done
  # A home of its own and no menu building: a run leaves nothing in the tester's home.
  mkdir -p "$work/home"
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache
  export WINEPREFIX=$work/prefix WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
for case in "${cases[@]}"; do
  "$bombs" "$case" "$work/bomb" || { fail "cpu_bombs $case failed"; continue; }
  rm -rf "$work/run"
  cp -r "$(dirname "$game")" "$work/run" || { fail "cannot copy the game folder"; continue; }
  printf '0,0' >"$work/run/TQ316_ini.txt"
  ((wine)) && cp "$exe" "$work/run/"
  for code in $(seq 0 255); do
    case $code in 32 | 83 | 100 | 101 | 112 | 232) continue ;; esac  # " Speed" and the frame's end
    cp "$work/bomb" "$work/run/res/chr/c$(printf %03d "$code").g_"
  done
  start=$(now_ms)
  if ((wine)); then
    (cd "$work/run" && exec wine "$work/run/$(basename "$exe")" >"$work/out" 2>"$work/wine-err") &
  else
    (cd "$work/run" && exec "$game" >"$work/out" 2>"$work/err") &
  fi
  game_pid=$!
  if watch_for_title; then
    took=$(($(now_ms) - start)) result=PASS
    [ -s "$work/err" ] && { result=FAIL; fail "output on stderr"; }
  else
    took=- result=FAIL
    fail "no title within $limit s of the launch"
  fi
  gone && { result=FAIL; fail "the game ended"; }
  stop_game
  ((wine)) && wineserver -k 2>/dev/null
  echo "$case $took $peak $result"
done
exit "$failed"
