#!/usr/bin/env bash
# The desktop game under Xvfb with 250 of its 256 glyph pictures replaced by
# pictures that are small and legal, or damaged only at their very end, but
# cost much CPU to decode, each file different from the others (cpu_bombs
# writes them):
#   gif        a 45 KB GIF whose image really holds 16384 x 4096 pixels (256 MiB
#              decoded: the first few fit the picture budget, the rest do not);
#   jpeg       a 180 KB progressive JPEG of 4096 x 4096 in 499 scans, its end
#              mark cut off;
#   gif-cut    a 27 KB GIF of 16384 x 4096 whose code table never starts again,
#              its last bytes cut off;
#   jpeg-32    a progressive JPEG of 16384 x 4096 in exactly 32 scans, its last
#              scan cut short before the end mark;
#   jpeg-cut   a baseline JPEG of 16384 x 4096 cut short by 2 bytes before its
#              end mark;
#   rle-noend  an RLE8 bitmap of 16384 x 4096 whose runs cover it all, without
#              its end mark.
# The six glyphs of the title's "Speed" and its blank stay, so that the title
# can be read: it must show with nothing on stderr, after at most LIMIT
# seconds of the game's CPU time (5 by default; CPU time, not the time on the
# clock, which a loaded machine stretches), and within twelve times as long on
# the clock. Prints one line per case: "CASE title_ms cpu_ms peak_kib result",
# title_ms the time on the clock, cpu_ms the CPU time at the first screenshot
# that showed the title, peak_kib the game's peak resident memory (VmHWM).
#
# With --wine EXE, TQ316_SPEED is the Linux game (the native build's game/,
# whose res/ the Windows build packs) and EXE the Windows game, put in a copy
# of that folder and run under Wine in a fresh prefix (made before the clock
# starts); there the system decodes the pictures, after the game has read
# their headers.
#
# Usage: cpu_bomb_check.sh [--wine EXE] TQ316_SPEED READ_LCD CPU_BOMBS [LIMIT [CASE...]]
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
# shellcheck source=scripts/lib/wine.sh
source "$scripts_lib/wine.sh"

on_wine=0 exe=""
if [ "${1:-}" = --wine ]; then
  on_wine=1 exe=$(realpath "$2")
  shift 2
fi
e2e_args 3 - "cpu_bomb_check.sh [--wine EXE] TQ316_SPEED READ_LCD CPU_BOMBS [LIMIT [CASE...]]" "$@"
game=$(realpath "$1")
read_lcd=$(realpath "$2")
bombs=$(realpath "$3")
limit=${4:-5}
shift $(($# > 3 ? 4 : 3))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(gif jpeg gif-cut jpeg-32 jpeg-cut rle-noend)
e2e_begin
cleanup() {
  ((on_wine)) && wine_end
  e2e_cleanup
}
trap cleanup EXIT

# The title's row as far as the kept glyphs show it (the hostile {233} may
# show as anything).
bombed_title_shown() {
  if ((on_wine)); then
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
  ((on_wine)) && pid=$(pgrep -f "$(basename "$work").run.$(basename "$exe")" | tr '\n' ' ')
  for p in $pid; do
    p=$(awk '/^VmHWM:/ { print $2 }' "/proc/$p/status" 2>/dev/null)
    [ -n "$p" ] && [ "$p" -gt "$peak" ] && peak=$p
  done
  echo "$peak"
}

# The CPU time the game's process has used so far, in ms (under Wine, its .exe's).
cpu_ms() {
  local pid=$game_pid total=0 p stat f
  ((on_wine)) && pid=$(pgrep -f "$(basename "$work").run.$(basename "$exe")" | tr '\n' ' ')
  for p in $pid; do
    stat=$(cat "/proc/$p/stat" 2>/dev/null) || continue
    # The fields after the command's name (which may hold blanks): the state
    # first, user and system time (in clock ticks) the 12th and 13th.
    read -r -a f <<<"${stat##*) }"
    total=$((total + f[11] + f[12]))
  done
  echo $((total * 1000 / ticks))
}
ticks=$(getconf CLK_TCK)

# The bombed title is up; the peak memory so far is kept in peak, and the CPU
# time before the screenshot in cpu.
title_seen() {
  local p
  p=$(peak_kib)
  [ "$p" -gt "$peak" ] && peak=$p
  cpu=$(cpu_ms)
  bombed_title_shown
}

export SDL_AUDIODRIVER=dummy
start_xvfb 1280x1024x24 || exit 1
if ((on_wine)); then
  wine_find || {
    [ -n "$wine" ] && tool=wineserver || tool=wine
    echo "FAIL: missing program: $tool (scripts/setup-debian.sh --tests)"
    exit 1
  }
  wine_use "$work/prefix" "$work/home"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wineserver" -w
fi
for case in "${cases[@]}"; do
  rm -rf "$work/bombs" && mkdir "$work/bombs"
  "$bombs" "$case" "$work/bombs" 250 || { fail "$case: cpu_bombs $case failed"; continue; }
  rm -rf "$work/run"
  cp -r "$(dirname "$game")" "$work/run" || { fail "$case: cannot copy the game folder"; continue; }
  printf '0,0' >"$work/run/TQ316_ini.txt"
  ((on_wine)) && cp "$exe" "$work/run/"
  n=0
  for code in $(seq 0 255); do
    case $code in 32 | 83 | 100 | 101 | 112 | 232) continue ;; esac  # " Speed" and the frame's end
    mv "$work/bombs/$n" "$work/run/res/chr/c$(printf %03d "$code").g_"
    n=$((n + 1))
  done
  start=$(now_ms)
  if ((on_wine)); then
    (cd "$work/run" && exec "$wine" "$work/run/$(basename "$exe")" >"$work/out" 2>"$work/wine-err") &
  else
    (cd "$work/run" && exec "$game" >"$work/out" 2>"$work/err") &
  fi
  game_pid=$!
  peak=0 cpu=0
  if wait_for $((12 * limit)) title_seen; then
    took=$(($(now_ms) - start)) result=PASS
    [ -s "$work/err" ] && { result=FAIL; fail "$case: output on stderr"; }
    [ "$cpu" -le $((limit * 1000)) ] ||
      { result=FAIL; fail "$case: the title came after $cpu ms of the game's CPU time, more than $limit s"; }
  else
    took=- result=FAIL
    fail "$case: no title within $((12 * limit)) s of the launch ($cpu ms of the game's CPU time)"
  fi
  gone && { result=FAIL; fail "$case: the game ended"; }
  stop_game
  ((on_wine)) && wine_end
  echo "$case $took $cpu $peak $result"
done
exit "$failed"
