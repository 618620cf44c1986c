#!/usr/bin/env bash
# End-to-end check of the Windows game under Wine: cross-build, run, read the screen, close.
#
# Builds the native resources (build-win32-host) and the Windows game with its
# zip and installer (build-win32), unpacks the zip into a temporary folder, and
# runs the game from it under Wine, started in another working directory (it
# finds its files beside its .exe), in a fresh prefix, on a private Xvfb
# display. It checks:
#   - the zip: one folder, tq316-speed-<version>-win64, holding the .exe (with
#     its version information), res\, TQ316_ini.txt and LICENSE.txt;
#   - the window: class "PROMPT", title "TQ-316 SPEED", no sizing frame or
#     maximise box, outer size 890 x 359 at (0, 0) (settings file "0,1");
#   - the title screen, read from a screenshot: row 1 reads {233}Speed{232}
#     from column 6, and the whole LCD matches, pixel for pixel, the picture
#     the Linux build shows (rendered by the native build's screenshot tool);
#   - a held key ends the title screen and level 1 starts ("LEVEL 1", row 1,
#     column 2, or the deal after it); that the key, not the title's own five
#     seconds, ended it is told from the X server's times of the game's
#     frames (x11_wm_helper frames, built here);
#   - alt+F4 closes the window and the game exits with code 0;
#   - in the large window, a mouse click on the drawn "1" ends the title screen;
#   - the installer installs silently, and its Start menu entry starts the game
#     in the install folder, where the player's settings file in
#     %APPDATA%\tq316-speed goes before the installed default beside the .exe:
#     started through that entry, the game shows its title screen in the large
#     window those settings ask for; started in another folder with a res\ and
#     a TQ316_ini.txt of its own (the unpacked zip), it reads that one;
#   - a copy with an empty res\chr says so in a message box, then plays on;
#   - the uninstaller removes the game and its registry keys;
#   - the installer's finish page, its pages stepped through with Next, shows
#     the settings paragraph whole: the text of its control, and the control
#     tall enough for it at its width and font;
#   - against a friend: a headless friend (the native build's friend_client)
#     makes a room on the room server on loopback, and the game, started with
#     --friend and the friend's link, joins it through Winsock: its LCD shows
#     the deal with the friend's cards where the computer's are (the cards the
#     friend shows as its own), a key plays a card onto a pile, alt+F4 ends it
#     with code 0 and the friend shows it away; an https:// link is refused
#     with exit 2 (the Windows game speaks no TLS);
#   - the wineserver killed under the game on its title screen: the game ends
#     within 15 s with exit code 1 and the lost display's line;
#   - Wine builds no menu entries: it runs with winemenubuilder off and in a
#     home of its own (and a prefix of its own), so the tester's home is left
#     as it was.
# Two glyphs of the unpacked copy are re-encoded first, "S" as GIF and "V" as
# JPEG, so that the system's picture decoder is checked along with the BMP
# loader ("S" is on the title screen, "V" on the level screen).
#
# Installs nothing. Needs cmake, ninja, g++ (native), g++-mingw-w64-x86-64,
# wine64, xvfb, xdotool and imagemagick. Prints one PASS or FAIL
# line and exits non-zero on failure; on failure the screenshots and the
# game's output are kept in <cross build>/wine_check.
# Environment: TQ_WIN32_BUILD, TQ_WIN32_HOST_BUILD override the two build folders.
# TQ_WINE_CLOSE_RUNS=N then starts the game N more times and closes it (alt+F4)
# at a random moment: on the title screen, on the level screen, while the deal
# beeps, during the countdown, in the middle of the deal (in turn). Each must
# exit with code 0 within one second; TQ_WINE_CLOSE_SEED draws the waits and
# TQ_WINE_CLOSE_RESULTS=FILE receives "run moment wait_ms close_to_exit_ms
# exit_code result" lines.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=scripts/lib/wait.sh
source "$ROOT/scripts/lib/wait.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
source "$ROOT/scripts/lib/wine.sh"
CROSS=${TQ_WIN32_BUILD:-$ROOT/build-win32}
HOST=${TQ_WIN32_HOST_BUILD:-$ROOT/build-win32-host}
KEEP=$CROSS/wine_check
WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
FRAMES_PID=""
PREFIX=""
SERVER_PID=""
FRIEND_PID=""

say() { echo "wine_check: $*"; }

keep_evidence() {
  rm -rf "$KEEP"
  mkdir -p "$KEEP"
  cp -f "$WORK"/*.png "$WORK"/*.log "$KEEP"/ 2>/dev/null || true
  say "screenshots and logs kept in $KEEP"
}

fail() {
  say "$*"
  keep_evidence
  echo "FAIL: wine_check: $*"
  exit 1
}

cleanup() {
  set +e
  if [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; then kill "$GAME_PID"; fi
  [[ -n $PREFIX ]] && wine_end
  end_process "$FRIEND_PID" "$SERVER_PID" "$FRAMES_PID" "$XVFB_PID"
  rm -rf "$WORK" "$PREFIX"
}
trap cleanup EXIT

if tool=$(missing_tool cmake ninja x86_64-w64-mingw32-g++-posix Xvfb xdotool import convert compare identify python3); then
  fail "missing tool: $tool"
fi
wine_find || fail "missing tool: wine64"
WINE=$wine WINESERVER=$wineserver

# --- build ---------------------------------------------------------------------------
say "building the native resources in $HOST"
cmake -G Ninja -S "$ROOT" -B "$HOST" -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF \
  -DTQ_BUILD_SDL=OFF >"$WORK/host-configure.log" 2>&1 || fail "native configure failed"
ninja -C "$HOST" tq_resources screenshot read_lcd friend_client tq316-speed-server >"$WORK/host-build.log" 2>&1 ||
  fail "native resources and tools failed"
READ_LCD=$HOST/tools/read_lcd
# The times of the game's frames, as the X server saw them (see tests/sdl).
g++ -O1 -o "$WORK/x11_wm_helper" "$ROOT/tests/sdl/x11_wm_helper.cpp" -lX11 -lXdamage -ldl \
  >"$WORK/helper-build.log" 2>&1 || fail "x11_wm_helper build failed (libx11-dev, libxdamage-dev)"
say "cross-building the Windows game in $CROSS"
cmake -G Ninja -S "$ROOT" -B "$CROSS" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DTQ_HOST_GAME_DIR="$HOST/game" >"$WORK/cross-configure.log" 2>&1 || fail "cross configure failed"
# The build folder is kept between runs: packages of an older version go first.
rm -f "$CROSS"/tq316-speed-*-win64.zip "$CROSS"/tq316-speed-*-win64.exe
ninja -C "$CROSS" package >"$WORK/cross-build.log" 2>&1 || fail "cross build failed"
x86_64-w64-mingw32-g++-posix -O1 -static -o "$WORK/window_probe.exe" \
  "$ROOT/tests/win32/window_probe.cpp" -luser32 >"$WORK/probe-build.log" 2>&1 ||
  fail "window probe build failed"
x86_64-w64-mingw32-g++-posix -O1 -static -o "$WORK/installer_probe.exe" \
  "$ROOT/tests/win32/installer_probe.cpp" -luser32 >>"$WORK/probe-build.log" 2>&1 ||
  fail "installer probe build failed"

# --- the game's folder, from the zip -----------------------------------------------
zips=("$CROSS"/tq316-speed-*-win64.zip)
installers=("$CROSS"/tq316-speed-*-win64.exe)
[[ ${#zips[@]} == 1 && -f ${zips[0]} ]] || fail "not one zip in $CROSS: ${zips[*]}"
[[ ${#installers[@]} == 1 && -f ${installers[0]} ]] || fail "not one installer in $CROSS: ${installers[*]}"
UNPACKED=$WORK/unpacked
mkdir -p "$UNPACKED"
(cd "$UNPACKED" && cmake -E tar xf "${zips[0]}")
top=$(ls -A "$UNPACKED")
[[ $top == "$(basename "${zips[0]}" .zip)" ]] || fail "the zip does not hold one folder named after it: $top"
APP=$UNPACKED/$top
for f in tq316-speed.exe TQ316_ini.txt LICENSE.txt res/chr/c256.g_ res/chr/TQ-316.g_ res/sound/beep0.wav; do
  [[ -f $APP/$f ]] || fail "the zip lacks $f"
done
strings -el "$APP/tq316-speed.exe" | grep -x 'TQ-316 SPEED' >/dev/null || fail "the .exe has no version information"
# A working directory that is not the game's: the game finds its files beside its .exe.
ELSEWHERE=$WORK/elsewhere
mkdir -p "$ELSEWHERE"
[[ $(cat "$APP/TQ316_ini.txt") == "0,1" ]] || fail "the zip's settings file is not \"0,1\""
CHR=$HOST/game/res/chr  # the originals, for the expected pictures
convert "bmp:$CHR/c083.g_" "gif:$APP/res/chr/c083.g_"
convert "bmp:$CHR/c086.g_" -quality 100 -sampling-factor 1x1 "jpg:$APP/res/chr/c086.g_"

# --- expected pictures -------------------------------------------------------------
# The LCD area is client x 115..763, y 78..214; cell (c, r) is at (123 + 32c, 86 + 32r).
LCD_X=115 LCD_Y=78 LCD_W=648 LCD_H=136
glyph() { printf '%s/c%03d.g_' "${2:-$CHR}" "$1"; }

# strip FILE FOLDER CODE...: the glyph files of the codes in FOLDER side by side
# (each read as what its content is).
strip() {
  local out=$1 dir=$2
  shift 2
  local args=()
  for code in "$@"; do args+=("$(glyph "$code" "$dir")"); done
  convert "${args[@]}" +append -alpha off "$out"
}
TITLE_ROW=(233 83 112 101 101 100 232)  # {233}Speed{232}
LEVEL_ROW=(76 69 86 69 76 32 49)        # LEVEL 1
strip "$WORK/title-row.png" "$CHR" "${TITLE_ROW[@]}"
# With the game's own "V", a JPEG: decoders may round a little differently.
strip "$WORK/level-row.png" "$APP/res/chr" "${LEVEL_ROW[@]}"
# The Linux build's title screen, rendered by the native build's own code.
(cd "$HOST/game" && "$HOST/tools/screenshot" --seed 1 --at 1000 --out "$WORK/title-linux.png") ||
  fail "the native title screen could not be rendered"
convert "$WORK/title-linux.png" -alpha off -crop "${LCD_W}x${LCD_H}+${LCD_X}+${LCD_Y}" +repage \
  "$WORK/title-lcd.png"

# --- display and Wine ----------------------------------------------------------------
xvfb_start "$WORK/display" 1280x1024x24 || { XVFB_PID=$xvfb_pid; fail "Xvfb did not start"; }
XVFB_PID=$xvfb_pid
export DISPLAY=$xvfb_display
say "Xvfb on $DISPLAY"
"$WORK/x11_wm_helper" frames >"$WORK/frames.log" 2>&1 &
FRAMES_PID=$!
wait_for 10 grep -q '^ready$' "$WORK/frames.log" || fail "x11_wm_helper frames did not start"

# Wine in a fresh prefix and a home of its own: the tester's home stays as it was.
PREFIX=$(mktemp -d)
WINE_HOME=$WORK/home
wine_use "$PREFIX" "$WINE_HOME"
(cd "$ELSEWHERE" && exec "$WINE" "$APP/tq316-speed.exe") >"$WORK/game.log" 2>&1 &
GAME_PID=$!

# A fresh prefix is set up first (wineboot), which takes a while.
say "waiting for the window (a fresh Wine prefix first)"
WID=""
deadline=$((SECONDS + 150))
while ((SECONDS < deadline)); do
  WID=$(xdotool search --name '^TQ-316 SPEED$' 2>/dev/null | head -n 1 || true)
  [[ -n $WID ]] && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared"
  sleep 0.5
done
[[ -n $WID ]] || fail "no window titled \"TQ-316 SPEED\" within 150 s"

shot() { import -window root "$WORK/$1.png"; }
# same SHOT EXPECTED X Y [FUZZ]: the client rectangle at (X, Y) of the expected
# picture's size is that picture, exactly or within FUZZ per pixel.
same() {
  local size
  size=$(identify -format '%wx%h' "$WORK/$2.png")
  convert "$WORK/$1.png" -alpha off -crop "${size}+$((CX + $3))+$((CY + $4))" +repage "$WORK/$1-$2.png"
  compare -metric AE -fuzz "${5:-0}" "$WORK/$1-$2.png" "$WORK/$2.png" null: >/dev/null 2>&1
}
# differing SHOT EXPECTED: how many pixels of the last `same` differ exactly.
differing() { compare -metric AE "$WORK/$1-$2.png" "$WORK/$2.png" null: 2>&1 || true; }
cell_x() { echo $((123 + 32 * $1)); }
cell_y() { echo $((86 + 32 * $1)); }
# The client area's origin on the screen, (CX, CY): Wine's X window for the
# game's is its client area with the sunken edge of 2 pixels around it. (The
# window probe, which takes a while to start, confirms it later.)
client_origin() {
  # shellcheck disable=SC2034  # all set by the eval, two of them used
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  CX=$((X + 2)) CY=$((Y + 2))
}
# level_or_deal SHOT: LEVEL 1 on row 1, or the deal after it for a screenshot
# that missed the level screen's two seconds: a card of the player's in the
# first slot (suits and ranks are the BMPs the Linux build reads, so read_lcd
# knows them).
level_or_deal() {
  local rows cells2 cells3
  shot "$1" && same "$1" level-row "$(cell_x 2)" "$(cell_y 1)" 2% && return 0
  convert "$WORK/$1.png" -alpha off -depth 8 "ppm:$WORK/$1.ppm" 2>/dev/null || return 1
  mapfile -t rows < <(cd "$HOST/game" && "$READ_LCD" "$WORK/$1.ppm" "$CX" "$CY")
  mapfile -t cells2 < <(grep -o '{[0-9]*}\|.' <<<"${rows[2]:-}")
  mapfile -t cells3 < <(grep -o '{[0-9]*}\|.' <<<"${rows[3]:-}")
  [[ ${cells2[15]:-} =~ ^\{23[25]\}$ && ${cells3[15]:-} == [A2-9TJQK] ]]
}
wait_for_level_or_deal() {  # SHOT SECONDS
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    level_or_deal "$1" && return 0
    sleep 0.1
  done
  return 1
}
# Whether a key or a click ended the title is told from the X server's times
# of the game's frames (x11_wm_helper frames), whenever a screenshot comes:
# left alone, the title ends five seconds after its last glyph at the earliest.
# frames_around_mark: "LAST NEXT", the game window's last frame before the
# latest mark and its first after it ("-" for none).
frames_around_mark() {
  awk -v w="$WID" 'NR == FNR { if ($1 == "mark") m = $2 + 0; next }
    $1 == "frame" && $2 == w { if ($3 + 0 < m) last = $3; else if (after == "") after = $3 }
    END { print (last == "" ? "-" : last), (after == "" ? "-" : after) }' "$WORK/frames.log" "$WORK/frames.log"
}
frame_after_mark() { read -r TITLE_DRAWN NEXT_FRAME < <(frames_around_mark) && [[ $NEXT_FRAME != - ]]; }
# title_ended_by WHAT: after a mark and WHAT (a key held, a click), the game's
# next frame came sooner than the title would have ended by itself; says how
# soon.
title_ended_by() {
  local deadline=$((SECONDS + 20))
  until frame_after_mark; do
    ((SECONDS < deadline)) || fail "nothing was drawn within 20 s of $1"
    sleep 0.1
  done
  [[ $TITLE_DRAWN != - ]] || fail "no frame of the title before $1"
  (( NEXT_FRAME - TITLE_DRAWN < 5000 )) ||
    fail "the next frame came $((NEXT_FRAME - TITLE_DRAWN)) ms after the title's: $1 did not end it"
  ENDED_AFTER=$((NEXT_FRAME - TITLE_DRAWN))
}

# --- the title screen ---------------------------------------------------------------
# The title waits for a key for about five seconds; its glyphs appear right after set-up.
client_origin
title=""
deadline=$((SECONDS + 15))
while ((SECONDS < deadline)); do
  shot title
  if same title title-row "$(cell_x 6)" "$(cell_y 1)"; then
    title=$(now_ms)
    break
  fi
  sleep 0.2
done
[[ -n $title ]] || fail "row 1 does not read {233}Speed{232} from column 6" \
  "($(differing title title-row) pixels differ)"
same title title-lcd "$LCD_X" "$LCD_Y" ||
  fail "the title screen's LCD differs from the Linux build's in $(differing title title-lcd) pixels"
say "title screen: row 1 reads {233}Speed{232}, the LCD matches the Linux build's"

# --- a key starts the game ----------------------------------------------------------
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool mousemove --window "$WID" 200 100
"$WORK/x11_wm_helper" mark
xdotool keydown 1
title_ended_by "the key 1"
wait_for_level_or_deal level 20 || { xdotool keyup 1; fail "no \"LEVEL 1\" on row 1 after holding the key 1, nor its deal"; }
xdotool keyup 1
say "key 1 ended the title screen: the next frame ${ENDED_AFTER} ms after the title's, then LEVEL 1"

# --- the window ---------------------------------------------------------------------
"$WINE" "$WORK/window_probe.exe" >"$WORK/probe.log" 2>&1 || fail "the probe found no window"
probe() { sed -n "s/^$1=//p" "$WORK/probe.log" | tr -d '\r'; }
[[ $(probe class) == PROMPT ]] || fail "window class is \"$(probe class)\", not PROMPT"
[[ $(probe title) == "TQ-316 SPEED" ]] || fail "window title is \"$(probe title)\""
[[ $(probe thickframe)$(probe maximizebox)$(probe minimizebox) == 001 ]] ||
  fail "frame not fixed: $(tr '\n' ' ' <"$WORK/probe.log")"
[[ $(probe outer) == 0,0,890,359 ]] || fail "outer rectangle is $(probe outer), not 0,0,890,359"
IFS=, read -r px py _ _ <<<"$(probe client)"
[[ $px,$py == "$CX,$CY" ]] || fail "the client area is at ($px,$py), not at ($CX,$CY) where the screen was read"
say "window PROMPT \"TQ-316 SPEED\", fixed frame, 890 x 359 at (0,0), client at ($CX,$CY)"

# --- alt+F4 ends the game with exit code 0 -------------------------------------------
close_with_alt_f4() {  # WHAT: the game in the window WID ends within 20 s, with code 0
  local deadline=$((SECONDS + 20)) code=0
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  xdotool key alt+F4
  while ((SECONDS < deadline)) && kill -0 "$GAME_PID" 2>/dev/null; do sleep 0.2; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "alt+F4 did not end $1 within 20 s"
  wait "$GAME_PID" || code=$?
  GAME_PID=""
  [[ $code == 0 ]] || fail "$1 exited with code $code after alt+F4"
}
close_with_alt_f4 "the game"
say "alt+F4 closed the window; exit code 0"

# --- closing at random moments ---------------------------------------------------------
start_and_find_window() {  # [EXE [FOLDER [ARG...]]] (default: the unpacked zip's, started elsewhere)
  local exe=${1:-$APP/tq316-speed.exe} folder=${2:-$ELSEWHERE}
  shift $(($# < 2 ? $# : 2))
  # A window left by the last game would be taken for this one's.
  if xdotool search --name '^TQ-316 SPEED$' >/dev/null 2>&1; then fail "a game's window is still open"; fi
  (cd "$folder" && exec "$WINE" "$exe" "$@") >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  WID=""
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    WID=$(xdotool search --name '^TQ-316 SPEED$' 2>/dev/null | head -n 1 || true)
    [[ -n $WID ]] && return 0
    sleep 0.1
  done
  return 1
}
wait_for_row() {  # SHOT EXPECTED COLUMN ROW FUZZ SECONDS
  local deadline=$((SECONDS + $6))
  while ((SECONDS < deadline)); do
    shot "$1"
    same "$1" "$2" "$(cell_x "$3")" "$(cell_y "$4")" "$5" && return 0
    sleep 0.1
  done
  return 1
}
close_runs=${TQ_WINE_CLOSE_RUNS:-0}
close_seed=${TQ_WINE_CLOSE_SEED:-$(date +%s)}
moments=(title level beeps countdown deal)
slowest=0
: >"$WORK/close-results"
if ((close_runs > 0)); then
  say "closing at random moments: $close_runs runs, seed $close_seed"
  # With no window manager, Wine waits two seconds for one to confirm that a
  # window it lets the manager handle was hidden, on every close. A desktop's
  # window manager answers at once; here Wine is told to handle the window
  # itself, so the runs measure the game's own close.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >"$WORK/reg.log" 2>&1 ||
    fail "could not set Wine's Managed=N"
  "$WINESERVER" -w 2>/dev/null || true
fi
for ((run = 0; run < close_runs; ++run)); do
  moment=${moments[run % ${#moments[@]}]}
  RANDOM=$((close_seed + run))
  start_and_find_window || fail "run $run: no window within 30 s"
  if ((run == 0)); then  # the client area may sit elsewhere in a window Wine handles itself
    "$WINE" "$WORK/window_probe.exe" >"$WORK/probe.log" 2>&1 || fail "the probe found no window"
    IFS=, read -r CX CY _ _ <<<"$(probe client)"
  fi
  wait_for_row title title-row 6 1 0 15 || fail "run $run: no title screen"
  case $moment in
    title) waited=$((RANDOM % 4000)) ;;
    *)
      xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool mousemove --window "$WID" 200 100
      xdotool keydown 1
      wait_for_level_or_deal level 10 || fail "run $run: no level screen, nor its deal"
      xdotool keyup 1
      case $moment in
        level) waited=$((RANDOM % 1800)) ;;
        beeps) waited=$((2100 + RANDOM % 800)) ;;    # the shuffle and the deal's beeps
        countdown) waited=$((3000 + RANDOM % 2000)) ;;
        deal) waited=$((6000 + RANDOM % 3000)) ;;
      esac ;;
  esac
  sleep_ms "$waited"
  kill -0 "$GAME_PID" 2>/dev/null || fail "run $run ($moment): the game ended before the close"
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
  start=$(now_ms)
  xdotool key alt+F4
  while kill -0 "$GAME_PID" 2>/dev/null && (($(now_ms) - start < 5000)); do sleep 0.01; done
  took=$(($(now_ms) - start))
  code=running
  if ! kill -0 "$GAME_PID" 2>/dev/null; then
    code=0
    wait "$GAME_PID" || code=$?
  fi
  GAME_PID=""
  result=PASS
  [[ $code == 0 ]] && ((took <= 1000)) || result=FAIL
  echo "$run $moment $waited $took $code $result" | tee -a "$WORK/close-results"
  ((took > slowest)) && slowest=$took
  [[ $result == PASS ]] || fail "run $run ($moment): exit code $code, $took ms after alt+F4"
done
[[ -n ${TQ_WINE_CLOSE_RESULTS:-} ]] && cp "$WORK/close-results" "$TQ_WINE_CLOSE_RESULTS"
((close_runs > 0)) && say "all $close_runs closes exited with code 0; slowest $slowest ms after alt+F4"

# --- the drawn keys, with the mouse -------------------------------------------------------
# The large window, from a folder whose settings file asks for it; the drawn
# "1" is the number pad's 1 of the generated table.
MOUSE=$WORK/mouse
mkdir -p "$MOUSE"
printf '1,0' >"$MOUSE/TQ316_ini.txt"
read -r kx ky kw kh < <(awk '$1 == "0x61" { print $2, $3, $4, $5 }' "$HOST/skin/drawn_keys.txt")
[[ -n ${kx:-} ]] || fail "the drawn keys' table has no number pad 1"
start_and_find_window "$APP/tq316-speed.exe" "$MOUSE" || fail "the large window did not appear"
wait_for_row title title-row 6 1 0 15 || fail "no title screen in the large window"
"$WORK/x11_wm_helper" mark
xdotool mousemove $((CX + kx + kw / 2)) $((CY + ky + kh / 2)) mousedown 1
sleep 0.15
xdotool mouseup 1
title_ended_by "a click on the drawn 1"
wait_for_level_or_deal level 10 || fail "a click on the drawn 1 brought no LEVEL 1, nor its deal"
say "large window: a click on the drawn 1 ended the title screen (the next frame $ENDED_AFTER ms after the title's)"
close_with_alt_f4 "the game in the large window"

# --- against a friend ------------------------------------------------------------------
# The LCD of the game's window now, read with the native read_lcd: rows[0..3].
read_rows() {
  import -window root -depth 8 "ppm:$WORK/friend.ppm" 2>/dev/null &&
    mapfile -t rows < <("$HOST/tools/read_lcd" "$WORK/friend.ppm" "$CX" "$CY") && ((${#rows[@]} == 4))
}
# The cells of a row as printed (one character, or {code}): cells[0..19].
cells_of() { mapfile -t cells < <(grep -o '{[0-9]*}\|.' <<<"$1"); }
# The ranks of four cards from column $2 of the printed row $1.
ranks() { cells_of "$1"; printf '%s' "${cells[@]:$2:4}"; }
# The friend's last LCD, as it printed it: friend_rows[0..3].
friend_rows() {
  local line
  line=$(grep '^lcd ' "$WORK/friend.log" | tail -n 1) || return 1
  IFS='|' read -r -a friend_rows <<<"${line#lcd * }"
  ((${#friend_rows[@]} == 4))
}
# The field: the friend's four cards in columns 11-14 with the computer's suits, and the game's own
# in 16-19 with the player's; the friend's cards the very ones the friend shows as its own.
friend_field() {
  read_rows && friend_rows || return 1
  cells_of "${rows[0]}"
  [[ "${cells[*]:10:4}" =~ ^(\{23[34]\} ?){4}$ ]] || return 1
  cells_of "${rows[2]}"
  [[ "${cells[*]:15:4}" =~ ^(\{23[25]\} ?){4}$ ]] || return 1
  [[ $(ranks "${rows[1]}" 10) == "$(ranks "${friend_rows[3]}" 15)" ]]
}
say "against a friend: the room server and a headless friend on loopback"
"$HOST/src/server/tq316-speed-server" --port 0 --clock-rate 2 >"$WORK/server.out" 2>"$WORK/server.log" &
SERVER_PID=$!
server_up() { head -n 1 "$WORK/server.out" | grep -q '^http://'; }
wait_for 20 server_up || fail "the room server did not start: $(cat "$WORK/server.log")"
url=$(head -n 1 "$WORK/server.out")
# A slow friend, so that the game's key has time to find a card that fits.
"$HOST/tools/friend_client" --server "$url" --reaction 1500 --jitter 500 >"$WORK/friend.log" 2>&1 &
FRIEND_PID=$!
seated() { grep -q '^link ' "$WORK/friend.log"; }
wait_for 20 seated || fail "the headless friend made no room: $(tail -n 3 "$WORK/friend.log")"
link=$(awk '/^link /{ print $2; exit }' "$WORK/friend.log")
start_and_find_window "$APP/tq316-speed.exe" "$ELSEWHERE" --friend "$link" ||
  fail "the game started with --friend $link shows no window"
wait_for 60 friend_field ||
  fail "no field of the friend's deal (rows: ${rows[*]:-}; the friend's: ${friend_rows[*]:-})"
say "joined $link: the friend's cards in columns 11-14 are those it shows as its own"
# A key for a card that fits, chosen by the game's rules, lands on its pile
# (or the friend was first, and another is tried).
played=""
deadline=$((SECONDS + 40))
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool mousemove --window "$WID" 200 100
while ((SECONDS < deadline)) && [[ -z $played ]]; do
  read_rows || { sleep 0.1; continue; }
  choice=$(printf '%s\n' "${rows[@]}" | "$HOST/tools/read_lcd" --next-key) || { sleep 0.1; continue; }
  read -r key pile <<<"$choice"
  cells_of "${rows[3]}"
  rank=${cells[$((14 + key))]}
  xdotool keydown "$key"
  sleep 0.15
  xdotool keyup "$key"
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    read_rows && cells_of "${rows[1]}" && [[ ${cells[$pile]} == "$rank" ]] && { played=$key; break; }
    sleep 0.1
  done
done
[[ -n $played ]] || fail "no key played a card onto a pile within 40 s"
say "key $played played the game's card of rank $rank onto the pile in column $((pile + 1))"
close_with_alt_f4 "the game against a friend"
friend_away() { friend_rows && [[ ${friend_rows[0]} == AWAY* ]]; }
wait_for 20 friend_away || fail "the friend did not show the game away: |${friend_rows[0]:-}|"
say "alt+F4 ended it with code 0, and the friend shows ${friend_rows[0]:0:7}"
end_process "$FRIEND_PID" "$SERVER_PID" || true  # their exit codes are the signal's
FRIEND_PID="" SERVER_PID=""
# The Windows game speaks no TLS: an https:// server is refused before any window, with exit 2.
tls_rc=0
tls_out=$(cd "$ELSEWHERE" && "$WINE" "$APP/tq316-speed.exe" --friend "https://club.example/?room=A23456789AB" 2>/dev/null) ||
  tls_rc=$?
[[ $tls_rc == 2 && $tls_out == *"speaks no TLS"* ]] ||
  fail "an https:// link: rc $tls_rc, '$tls_out' (not refused with exit 2)"
say "an https:// link refused: ${tls_out%%$'\r'}"

# --- no pictures --------------------------------------------------------------------------
# A copy of the game whose res\chr is empty says so in a message box (the player
# of a Windows game sees no stderr); once it is dismissed, the game goes on.
NOPICS=$WORK/nopics
mkdir -p "$NOPICS/res/chr"
cp "$APP/tq316-speed.exe" "$APP/TQ316_ini.txt" "$NOPICS/"
cp -r "$APP/res/sound" "$NOPICS/res/"
(cd "$ELSEWHERE" && exec "$WINE" "$NOPICS/tq316-speed.exe") >"$WORK/nopics.log" 2>&1 &
GAME_PID=$!
box=""
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
  if "$WINE" "$WORK/window_probe.exe" --dialog >"$WORK/dialog.log" 2>&1; then
    box=$(sed -n 's/^text=//p' "$WORK/dialog.log" | tr -d '\r')
    break
  fi
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game without pictures ended without a message box"
  sleep 0.5
done
want="TQ-316 SPEED: no game pictures (res\\chr) in $("$WINE" winepath -w "$NOPICS" 2>/dev/null | tr -d '\r' | tail -n 1); start the game in the folder that holds res, or reinstall it"
[[ -n $box ]] || fail "no message box within 30 s from the game without pictures"
[[ $box == "$want" ]] || fail "the message box says \"$box\", not \"$want\""
# The box's OK pressed (until the box is gone), as a player would.
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)) && "$WINE" "$WORK/window_probe.exe" --dialog --dismiss >/dev/null 2>&1; do
  sleep 0.5
done
WID=""
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)) && [[ -z $WID ]]; do
  "$WINE" "$WORK/window_probe.exe" >"$WORK/probe.log" 2>&1 && [[ $(probe class) == PROMPT ]] &&
    WID=$(xdotool search --name '^TQ-316 SPEED$' 2>/dev/null | head -n 1)
  sleep 0.2
done
[[ -n $WID ]] || fail "the game without pictures showed no window after its message box"
close_with_alt_f4 "the game without pictures"
say "without pictures: the message box \"$box\"; then the window, closed with code 0"

# --- the installer ---------------------------------------------------------------------
say "installing with ${installers[0]##*/} /S"
"$WINE" "${installers[0]}" /S >"$WORK/install.log" 2>&1 || fail "the installer failed"
"$WINESERVER" -w 2>/dev/null || true
INSTALLED="$PREFIX/drive_c/Program Files/TQ-316 SPEED"  # its default folder
for f in tq316-speed.exe TQ316_ini.txt LICENSE.txt Uninstall.exe res/chr/TQ-316.g_ res/sound/beep1.wav; do
  [[ -f $INSTALLED/$f ]] || fail "the installer did not install $f"
done
lnk=$(find "$PREFIX/drive_c" -name 'TQ-316 SPEED.lnk' -path '*Start Menu*' | head -n 1)
[[ -n $lnk ]] || fail "no Start menu entry \"TQ-316 SPEED\""
lnk_dir=$(python3 "$ROOT/tests/win32/shortcut_dirs.py" "$lnk") || fail "cannot read $lnk"
[[ $lnk_dir == 'C:\Program Files\TQ-316 SPEED' ]] || fail "the Start menu entry starts in \"$lnk_dir\", not the install folder"
say "installed in C:\Program Files\TQ-316 SPEED; the Start menu entry starts the game there"
# The player's own settings, in %APPDATA%\tq316-speed, ask for the large window:
# the game started through its Start menu entry, in the install folder beside
# the installed default ("0,1"), reads them there.
appdata=$("$WINE" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r' | tail -n 1)
[[ $appdata == [A-Za-z]:\\* ]] || fail "Wine names no %APPDATA%: \"$appdata\""
appdata_unix=$("$WINE" winepath -u "$appdata" 2>/dev/null | tail -n 1)
[[ -d $appdata_unix ]] || fail "%APPDATA% ($appdata) is no folder: \"$appdata_unix\""
mkdir -p "$appdata_unix/tq316-speed"
printf '1,0' >"$appdata_unix/tq316-speed/TQ316_ini.txt"
# `start` opens the shortcut as Explorer does (its folder, its target); it
# does not wait for the game, which is followed by its window instead.
start_and_find_window start "$ELSEWHERE" /unix "$lnk" || fail "the Start menu entry shows no window"
wait_for_row title title-row 6 1 0 15 || fail "the game of the Start menu entry shows no title screen"
"$WINE" "$WORK/window_probe.exe" >"$WORK/probe.log" 2>&1 || fail "the probe found no window"
IFS=, read -r _ _ outer_w _ <<<"$(probe outer)"
[[ $outer_w == 1290 ]] ||
  fail "started from the Start menu, the window is $(probe outer), not the large one (1290 wide) of %APPDATA%\\tq316-speed\\TQ316_ini.txt"
xdotool windowfocus --sync "$WID" 2>/dev/null || true
xdotool key alt+F4
no_game_window() { ! xdotool search --name '^TQ-316 SPEED$' >/dev/null 2>&1; }
wait_for 20 no_game_window ||
  fail "alt+F4 did not close the window of the Start menu entry's game within 20 s"
wait "$GAME_PID" || true
GAME_PID=""
say "the Start menu entry's game read $appdata\\tq316-speed\\TQ316_ini.txt (the large window), not the installed default beside it, and closed"
# A folder with a res\ and a settings file of its own that is not the install
# folder (the unpacked zip, "0,1"): the installed game started there reads
# that folder's file, before the player's.
start_and_find_window "$INSTALLED/tq316-speed.exe" "$APP" || fail "the installed game shows no window"
wait_for_row title title-row 6 1 0 15 || fail "the installed game shows no title screen in the unpacked folder"
"$WINE" "$WORK/window_probe.exe" >"$WORK/probe.log" 2>&1 || fail "the probe found no window"
[[ $(probe outer) == 0,0,890,359 ]] ||
  fail "started in the unpacked folder, the installed game's window is $(probe outer), not the small one of that folder's TQ316_ini.txt"
close_with_alt_f4 "the installed game in the unpacked folder"
say "the installed game, started in another folder with its own res\\ and TQ316_ini.txt, read that one (the small window)"

# --- the uninstaller -----------------------------------------------------------------
"$WINE" "$INSTALLED/Uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller failed"
"$WINESERVER" -w 2>/dev/null || true
[[ ! -e $INSTALLED/tq316-speed.exe ]] || fail "the uninstaller left tq316-speed.exe"
for key in 'HKLM\Software\The TQ-316 SPEED developers' \
           'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tq316-speed 1.0.0'; do
  if "$WINE" reg query "$key" >"$WORK/reg-query.log" 2>&1; then
    fail "the uninstaller left the registry key $key"
  fi
done
say "the uninstaller removed the game and its registry keys"

# --- the installer's finish page -----------------------------------------------------
# Installed once more with its pages, each passed with Next; the finish page's
# text is read from its control, and the screenshot shows it all there: the
# control's last lines are blank (a text too long for it would be cut there).
"$WINE" "${installers[0]}" >"$WORK/install-pages.log" 2>&1 &
GAME_PID=$!
if ! "$WINE" "$WORK/installer_probe.exe" >"$WORK/finish.log" 2>&1; then
  shot no-finish-page || true
  fail "the installer showed no finish page within 120 s; shown instead: $(sed -n 's/^shown=//p' "$WORK/finish.log" | tr -d '\r' | paste -sd ';')"
fi
finish() { sed -n "s/^$1=//p" "$WORK/finish.log" | tr -d '\r'; }
want_text="TQ-316 SPEED is installed: start it from the Start menu.||Settings: a file TQ316_ini.txt holds two numbers, for example 1,1: the large window (1) or the small one (0), then the beeps on (any number but 0) or silent (0). Put yours in %APPDATA%\\tq316-speed: the install folder needs administrator rights to edit.||The game reads the first it finds of: TQ316_ini.txt in the folder it is started in, unless that is the install folder (as for the Start menu entry); %APPDATA%\\tq316-speed\\TQ316_ini.txt; the installed default in the install folder, 0,1 (the small window, with sound)."
[[ $(finish text) == "$want_text" ]] || fail "the finish page says \"$(finish text)\", not \"$want_text\""
[[ $(finish visible) == 1 ]] || fail "the finish page's text control is hidden"
IFS=, read -r fx fy fw fh <<<"$(finish rect)"
blank=16  # more than a line of the page's text
colours() { convert "$WORK/finish-page.png" -crop "$1" +repage -format %k info:; }
text_drawn() { shot finish-page && (($(colours "${fw}x$((fh - blank))+$fx+$fy") > 1)); }
wait_for 10 text_drawn || fail "the finish page's control shows no text"
(($(colours "${fw}x${blank}+$fx+$((fy + fh - blank))") == 1)) ||
  fail "the finish page's text runs to the bottom of its control ($fw x $fh at $fx,$fy): it is cut off"
"$WINE" "$WORK/installer_probe.exe" --finish >"$WORK/finish2.log" 2>&1 || fail "Finish could not be pressed"
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)) && kill -0 "$GAME_PID" 2>/dev/null; do sleep 0.2; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the installer did not end after Finish"
GAME_PID=""
say "the finish page shows its whole settings paragraph in its text control ($fw x $fh)"

# --- the wineserver killed under the game ------------------------------------------------
# Last: a server killed keeps nothing of the prefix that it had not yet saved.
"$WINESERVER" -w 2>/dev/null || true
start_and_find_window || fail "the game for the server's kill: no window within 30 s"
"$WINE" "$WORK/window_probe.exe" >"$WORK/probe.log" 2>&1 || fail "the probe found no window"
IFS=, read -r CX CY _ _ <<<"$(probe client)"
wait_for_row server title-row 6 1 0 10 || fail "the game for the server's kill: no title screen"
server=""
for pid in $(pgrep wineserver); do  # ours alone: the one that serves our prefix
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$PREFIX" && server=$pid
done
[[ -n $server ]] || fail "no wineserver of our prefix"
kill -KILL "$server"
killed=$(now_ms)
deadline=$((SECONDS + 15))
while ((SECONDS < deadline)) && kill -0 "$GAME_PID" 2>/dev/null; do sleep 0.1; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end within 15 s of its wineserver's kill"
code=0
wait "$GAME_PID" || code=$?
GAME_PID=""
took=$(($(now_ms) - killed))
grep -qx 'TQ-316 SPEED: the connection to the display was lost' "$WORK/game.log" && [[ $code == 1 ]] ||
  fail "after the wineserver's kill: exit code $code, $(tail -n 3 "$WORK/game.log")"
say "wineserver killed on the title screen: exit code 1 and the lost display's line, $took ms after the kill"

# --- nothing left in a home --------------------------------------------------------------
left=$(find "$WINE_HOME" \( -name '*.desktop' -o -name '*.directory' -o -name '*.menu' \) -print | head -n 3)
[[ -z $left ]] || fail "Wine built menu entries: $left"
say "no menu entries built; Wine wrote only into its own home and prefix"

echo "PASS: wine_check: zip, installer, window, title screen, level 1, a friend's room and exit under Wine"
