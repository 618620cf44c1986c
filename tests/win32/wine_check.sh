#!/usr/bin/env bash
# End-to-end check of the Windows game under Wine: cross-build, run, read the screen, close.
#
# Builds the native resources (build-win32-host) and the Windows game and its
# zip (build-win32), unpacks the zip into a temporary folder, and runs the game
# there under Wine, in a fresh prefix, on a private Xvfb display. It checks:
#   - the window: class "PROMPT", title "TQ-316 SPEED", no sizing frame or
#     maximise box, outer size 890 x 359 at (0, 0) (settings file "0,1");
#   - the title screen, read from a screenshot: row 1 reads {233}Speed{232}
#     from column 6, and the whole LCD matches, pixel for pixel, the picture
#     the Linux build shows (rendered by the native build's screenshot tool);
#   - a held key ends the title screen and level 1 starts ("LEVEL 1", row 1,
#     column 2);
#   - alt+F4 closes the window and the game exits with code 0.
# Two glyphs of the unpacked copy are re-encoded first, "S" as GIF and "V" as
# JPEG, so that the system's picture decoder is checked along with the BMP
# loader ("S" is on the title screen, "V" on the level screen).
#
# Installs nothing. Needs cmake, ninja, g++ (native), g++-mingw-w64-x86-64,
# wine64, xvfb, xdotool and imagemagick. Prints one PASS or FAIL
# line and exits non-zero on failure; on failure the screenshots and the
# game's output are kept in <cross build>/wine_check.
# Environment: TQ_WIN32_BUILD, TQ_WIN32_HOST_BUILD override the two build folders.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CROSS=${TQ_WIN32_BUILD:-$ROOT/build-win32}
HOST=${TQ_WIN32_HOST_BUILD:-$ROOT/build-win32-host}
KEEP=$CROSS/wine_check
WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
PREFIX=""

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

WINESERVER=$(command -v wineserver || command -v /usr/lib/wine/wineserver64 || true)
cleanup() {
  set +e
  if [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; then kill "$GAME_PID"; fi
  # Ends the wine processes of our own prefix only.
  if [[ -n $PREFIX && -n $WINESERVER ]]; then WINEPREFIX=$PREFIX "$WINESERVER" -k 2>/dev/null; fi
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  rm -rf "$WORK" "$PREFIX"
}
trap cleanup EXIT

for tool in cmake ninja x86_64-w64-mingw32-g++-posix Xvfb xdotool import convert compare identify; do
  command -v "$tool" >/dev/null || fail "missing tool: $tool"
done
WINE=$(command -v wine64 || command -v /usr/lib/wine/wine64 || command -v wine || true)
[[ -n $WINE ]] || fail "missing tool: wine64"

# --- build ---------------------------------------------------------------------------
say "building the native resources in $HOST"
cmake -G Ninja -S "$ROOT" -B "$HOST" -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF \
  -DTQ_BUILD_SDL=OFF >"$WORK/host-configure.log" 2>&1 || fail "native configure failed"
ninja -C "$HOST" tq_resources screenshot >"$WORK/host-build.log" 2>&1 || fail "native resources failed"
say "cross-building the Windows game in $CROSS"
cmake -G Ninja -S "$ROOT" -B "$CROSS" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DTQ_HOST_GAME_DIR="$HOST/game" >"$WORK/cross-configure.log" 2>&1 || fail "cross configure failed"
ninja -C "$CROSS" package >"$WORK/cross-build.log" 2>&1 || fail "cross build failed"
x86_64-w64-mingw32-g++-posix -O1 -static -o "$WORK/window_probe.exe" \
  "$ROOT/tests/win32/window_probe.cpp" -luser32 >"$WORK/probe-build.log" 2>&1 ||
  fail "window probe build failed"

# --- the game's folder, from the zip -----------------------------------------------
APP=$WORK/app
mkdir -p "$APP"
(cd "$APP" && cmake -E tar xf "$CROSS/tq316-speed-win64.zip")
for f in tq316-speed.exe TQ316_ini.txt res/chr/c256.g_ res/chr/TQ-316.g_ res/sound/beep0.wav; do
  [[ -f $APP/$f ]] || fail "the zip lacks $f"
done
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
# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
  [[ -s $WORK/display ]] && break
  kill -0 "$XVFB_PID" 2>/dev/null || break
  sleep 0.1
done
[[ -s $WORK/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$WORK/display")
say "Xvfb on $DISPLAY"

PREFIX=$(mktemp -d)
export WINEPREFIX=$PREFIX WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
(cd "$APP" && exec "$WINE" tq316-speed.exe) >"$WORK/game.log" 2>&1 &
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

# --- the window ---------------------------------------------------------------------
"$WINE" "$WORK/window_probe.exe" >"$WORK/probe.log" 2>&1 || fail "the probe found no window"
probe() { sed -n "s/^$1=//p" "$WORK/probe.log" | tr -d '\r'; }
[[ $(probe class) == PROMPT ]] || fail "window class is \"$(probe class)\", not PROMPT"
[[ $(probe title) == "TQ-316 SPEED" ]] || fail "window title is \"$(probe title)\""
[[ $(probe thickframe)$(probe maximizebox)$(probe minimizebox) == 001 ]] ||
  fail "frame not fixed: $(tr '\n' ' ' <"$WORK/probe.log")"
[[ $(probe outer) == 0,0,890,359 ]] || fail "outer rectangle is $(probe outer), not 0,0,890,359"
IFS=, read -r CX CY _ _ <<<"$(probe client)"
say "window PROMPT \"TQ-316 SPEED\", fixed frame, 890 x 359 at (0,0), client at ($CX,$CY)"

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
now_ms() { echo $(($(date +%s%N) / 1000000)); }
cell_x() { echo $((123 + 32 * $1)); }
cell_y() { echo $((86 + 32 * $1)); }

# --- the title screen ---------------------------------------------------------------
# The title waits for a key for about five seconds; its glyphs appear right after set-up.
title=""
deadline=$((SECONDS + 5))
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
# Left alone the title gives up waiting some five seconds after it appeared, so
# level 1 must come well before that for the key to have ended it.
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool mousemove --window "$WID" 200 100
xdotool keydown 1
level=""
deadline=$((SECONDS + 10))
while ((SECONDS < deadline)); do
  shot level
  if same level level-row "$(cell_x 2)" "$(cell_y 1)" 2%; then
    level=$(now_ms)
    break
  fi
  sleep 0.2
done
xdotool keyup 1
[[ -n $level ]] || fail "no \"LEVEL 1\" on row 1 after holding the key 1"
after=$((level - title))
((after < 3500)) || fail "level 1 came ${after} ms after the title screen: the key did not end it"
say "key 1 ended the title screen: row 1 reads \"LEVEL 1\" ${after} ms after the title appeared"

# --- alt+F4 ends the game with exit code 0 -------------------------------------------
xdotool windowfocus --sync "$WID" 2>/dev/null || true
xdotool key alt+F4
deadline=$((SECONDS + 20))
while ((SECONDS < deadline)) && kill -0 "$GAME_PID" 2>/dev/null; do sleep 0.2; done
kill -0 "$GAME_PID" 2>/dev/null && fail "alt+F4 did not end the game within 20 s"
code=0
wait "$GAME_PID" || code=$?
GAME_PID=""
[[ $code == 0 ]] || fail "the game exited with code $code after alt+F4"
say "alt+F4 closed the window; exit code 0"

echo "PASS: wine_check: window, title screen, level 1 and exit under Wine"
