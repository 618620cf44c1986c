#!/usr/bin/env bash
# The desktop game under Xvfb, attacked the way someone who drops odd files
# into res/ or pulls the display away would:
#   xkill  the X server killed (SIGKILL) at a random moment from start-up to
#          the deal: the game must end within a second with exit code 1 and
#          one line on stderr, never with a signal;
#   fifo   a FIFO in place of the settings file, the device picture, the
#          panel, a glyph and each beep: the title must show and give way to
#          the level screen;
#   bombs  every picture replaced by one that declares a huge size in a few
#          bytes (a GIF screen, an RLE bitmap, a cut JPEG), or by pictures of
#          4 million pixels each that the file rules let through, under
#          `ulimit -v`: the game must run on within its picture budget;
#   waves  both beeps replaced by tiny waves at 1 Hz, or by a slow legal one:
#          the title must end and the level screen come up.
# Every run's peak resident memory (VmHWM) is recorded.
#
# Usage: hostile_check.sh ATTACK TQ316_SPEED READ_LCD [RUNS [WORKERS [SEED]]]
# RUNS and WORKERS (side by side, each on its own Xvfb) apply to xkill (100,
# 8); the other attacks run each of their cases once, side by side. SEED (the
# time) draws the xkill moments and is printed. With TQ_HOSTILE_RESULTS=FILE,
# one line per run goes there: "run case at_ms detail_ms peak_kib exit result",
# where for xkill at_ms is the moment of the kill after the launch and
# detail_ms the time from the kill to the exit; for the others at_ms is "-" and
# detail_ms the time from the launch to the level screen ("-" when it cannot
# be read).
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 3 6 "hostile_check.sh xkill|fifo|bombs|waves TQ316_SPEED READ_LCD [RUNS [WORKERS [SEED]]]" "$@"
{ read -r game; read -r read_lcd; } < <(realpath -m "$2" "$3")
attack=$1
runs=${4:-100}
workers=${5:-8}
seed=${6:-$(date +%s)}
lost_line="TQ-316 SPEED: the connection to the display was lost"
pool_begin

pass() { :; }
fail() {
  echo "FAIL: run $run ($case): $*"
  echo "--- game stderr:"
  cat "$work/err" 2>/dev/null
  return 1
}

# A fresh copy of the game's folder (small window, sound on) in $work/run.
fresh_folder() {
  rm -rf "$work/run"
  cp -r "$(dirname "$game")" "$work/run" || return 1
  printf '0,1' >"$work/run/TQ316_ini.txt"
}

# Starts the game in $work/run, under `ulimit -v $1` when given; sets game_pid.
start_game() {
  local limit=${1:-unlimited}
  (cd "$work/run" && ulimit -v "$limit" && exec "$game" >"$work/out" 2>"$work/err") &
  game_pid=$!
}

# Ends the run's game and Xvfb if they are still up (a run that failed half way).
stop_run() {
  end_process "${game_pid:-}" "${xvfb_pid:-}"
  game_pid="" xvfb_pid=""
}

# --- xkill: one Xvfb per run, several workers side by side -----------------------
xkill_run() {
  run=$1 case=xkill
  RANDOM=$((seed + run))
  # 0 to 10 s after the launch: start-up, the title, its beeps, the level
  # screen, the shuffle and the deal's first beeps.
  local wait_ms=$(((RANDOM * 32768 + RANDOM) % 10001))
  start_xvfb || return 1
  [ -d "$work/run" ] || fresh_folder || fail "cannot copy the game folder" || return 1
  start_game
  sleep_ms "$wait_ms"
  if gone; then
    wait "$game_pid"
    local early=$?
    game_pid=""
    record "$run xkill $wait_ms - 0 $early FAIL"
    fail "the game ended before the X server was killed"
    return 1
  fi
  local peak start result=PASS
  peak=$(peak_kib)
  kill -KILL "$xvfb_pid"
  start=$(now_ms)
  await_exit "$start" 5000
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  # Killed before SDL had connected, the game cannot open the display: that
  # line is just as good.
  local err
  err=$(cat "$work/err")
  if [ "$rc" != 1 ] || [ "$took" -gt 1000 ] ||
     { [ "$err" != "$lost_line" ] && [[ "$err" != "TQ-316 SPEED: cannot open a display: "* ]]; } ||
     [ "$(wc -l <"$work/err")" != 1 ]; then
    result=FAIL
    fail "exit code $rc, $took ms after the kill" || true
  fi
  [ "$err" = "$lost_line" ] && case=xkill || case=xkill-before-connect
  record "$run $case $wait_ms $took $peak $rc $result"
  [ "$result" = PASS ]
}

xkill_worker() {
  local w=$1 i failed=0
  work=$top/w$w
  mkdir -p "$work"
  export SDL_AUDIODRIVER=dummy
  for ((i = w; i < runs; i += workers)); do
    xkill_run "$i" || failed=1
    stop_run
  done
  return "$failed"
}

# --- the other attacks: one Xvfb and one game per case -----------------------------
gif_bytes() {  # GIF89a, a W x H screen (little-endian hex pairs), a 1 x 1 image
  printf 'GIF89a'"$1"'\x80\x00\x00\x00\x00\x00\xff\xff\xff'
  printf '\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b'
}
# An RLE8 bitmap of 16384 x 4096 whose data is the end-of-bitmap mark: 64 bytes.
rle_bomb() {
  printf 'BM\x40\x00\x00\x00\x00\x00\x00\x00\x3e\x00\x00\x00'
  printf '\x28\x00\x00\x00\x00\x40\x00\x00\x00\x10\x00\x00\x01\x00\x08\x00\x01\x00\x00\x00'
  printf '\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00'
  printf '\x00\x00\x00\x00\xff\xff\xff\x00\x00\x01'
}
# A JPEG of 64 x 64 whose frame header is changed to 16384 x 4096, cut to 446 bytes.
jpeg_bomb() {
  convert -size 64x64 xc:gray50 +noise Random -quality 90 "$work/noise.jpg" || return 1
  local sof
  sof=$(LC_ALL=C grep -obUaP '\xff\xc0' "$work/noise.jpg" | head -n 1 | cut -d: -f1)
  [ -n "$sof" ] || return 1
  cp "$work/noise.jpg" "$work/bomb.jpg"
  printf '\x10\x00\x40\x00' | dd of="$work/bomb.jpg" bs=1 seek=$((sof + 5)) conv=notrunc status=none
  head -c 446 "$work/bomb.jpg"
}
# A wave of `bytes` data bytes of 16-bit mono samples at `rate` Hz.
wave_bytes() {
  local rate=$1 bytes=$2
  le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
  printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00'
  le32 "$rate"; le32 $((rate * 2)); printf '\x02\x00\x10\x00data'; le32 "$bytes"
  head -c "$bytes" /dev/zero | tr '\0' '\100'
}

pictures() { ls "$work/run/res/chr"/*.g_; }
title_over_old() { read_screen && row_starts 1 "      {233}Speed{232}"; }
level_over_old() { read_screen && { { row_starts 1 "  LEVEL 1" && row_starts 2 "  GAME START"; } || first_card_dealt; }; }

# Prepares $work/run for a case; sets `limit` (ulimit -v, KiB), `need_title`
# and `max_peak` (KiB): the game's own 20 MiB or so, and for the pictures that
# are let through, their budget (a quarter of the limit, at most 1 GiB) and
# room for the rest.
prepare() {
  local f
  fresh_folder || return 1
  limit=unlimited need_title=1 max_peak=102400
  case $case in
    fifo-settings) rm "$work/run/TQ316_ini.txt" && mkfifo "$work/run/TQ316_ini.txt" ;;
    fifo-device) rm "$work/run/res/chr/TQ-316.g_" && mkfifo "$work/run/res/chr/TQ-316.g_" ;;
    fifo-panel) rm "$work/run/res/chr/c256.g_" && mkfifo "$work/run/res/chr/c256.g_" ;;
    fifo-glyph) rm "$work/run/res/chr/c090.g_" && mkfifo "$work/run/res/chr/c090.g_" ;;  # Z
    fifo-beep0) rm "$work/run/res/sound/beep0.wav" && mkfifo "$work/run/res/sound/beep0.wav" ;;
    fifo-beep1) rm "$work/run/res/sound/beep1.wav" && mkfifo "$work/run/res/sound/beep1.wav" ;;
    bomb-gif | bomb-rle | bomb-jpeg | fill-4mpx | fill-4mpx-small)
      need_title=0 limit=4000000
      case $case in
        bomb-gif) gif_bytes '\x00\x40\x00\x10' >"$work/bomb" ;;
        bomb-rle) rle_bomb >"$work/bomb" ;;
        bomb-jpeg) jpeg_bomb >"$work/bomb" || return 1 ;;
        fill-4mpx | fill-4mpx-small) gif_bytes '\x00\x08\x00\x08' >"$work/bomb" ;;  # 2048 x 2048
      esac
      [ "$case" = fill-4mpx-small ] && limit=1500000
      [[ $case == fill-* ]] && max_peak=$((limit / 4 < 1048576 ? limit / 4 + 102400 : 1048576 + 102400))
      for f in $(pictures); do cp "$work/bomb" "$f"; done ;;
    wave-1hz-4k | wave-1hz-8k | wave-1000hz)
      case $case in
        wave-1hz-4k) wave_bytes 1 4000 >"$work/wave" ;;
        wave-1hz-8k) wave_bytes 1 8000 >"$work/wave" ;;
        wave-1000hz) wave_bytes 1000 4000 >"$work/wave" ;;  # 2 s each
      esac
      cp "$work/wave" "$work/run/res/sound/beep0.wav" && cp "$work/wave" "$work/run/res/sound/beep1.wav" ;;
  esac
}

case_run() {
  case_steps "$@"
  local status=$?
  stop_run
  return "$status"
}

case_steps() {
  run=$1 case=$2
  work=$top/c$run
  mkdir -p "$work"
  export SDL_AUDIODRIVER=dummy
  start_xvfb || return 1
  prepare || fail "cannot prepare the folder" || return 1
  local start result=PASS reached=- peak rc
  start=$(now_ms)
  start_game "$limit"
  if ((need_title)); then
    # The title, then the level screen once its five seconds and beeps are over.
    local title=title_shown level=level_1_or_deal_shown
    # Without the panel a clear leaves the old characters where nothing new is put.
    [ "$case" = fifo-panel ] && title=title_over_old level=level_over_old
    if wait_for 15 "$title" && wait_for 25 "$level"; then
      reached=$(($(now_ms) - start))
    else
      result=FAIL
      fail "no title, or no level screen after it" || true
    fi
  else
    # Without glyphs nothing can be read: the game must be alive after its
    # title's time, and the level screen's, within its budget.
    sleep 9
    gone && { result=FAIL; fail "the game ended" || true; }
  fi
  peak=$(peak_kib)
  [ "${peak:-0}" -le "$max_peak" ] || { result=FAIL; fail "peak memory $peak KiB, above $max_peak" || true; }
  if gone; then
    wait "$game_pid"
    rc=$?
    # Every case's game is meant to run on until it is ended here.
    result=FAIL
    fail "the game ended by itself (exit code $rc)" || true
  else
    rc=running
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=""
  [ -s "$work/err" ] && { result=FAIL; fail "output on stderr" || true; }
  record "$run $case - $reached ${peak:-0} $rc $result"
  [ "$result" = PASS ]
}

# One worker a case.
case_worker() { case_run "$1" "${cases[$1]}"; }

echo "hostile_check: $attack, seed $seed"
worker=xkill_worker
case $attack in
  xkill) ;;
  fifo | bombs | waves)
    case $attack in
      fifo) cases=(fifo-settings fifo-device fifo-panel fifo-glyph fifo-beep0 fifo-beep1) ;;
      bombs) cases=(bomb-gif bomb-rle bomb-jpeg fill-4mpx fill-4mpx-small) ;;
      waves) cases=(wave-1hz-4k wave-1hz-8k wave-1000hz) ;;
    esac
    runs=${#cases[@]} workers=${#cases[@]} worker=case_worker ;;
  *) echo "unknown attack $attack" >&2; exit 2 ;;
esac
failed=0
pool_run "$workers" "$runs" "$worker" || failed=1
pool_results "$runs" "${TQ_HOSTILE_RESULTS:-}" || failed=1
echo "hostile_check: $(grep -c ' PASS$' "$top/sorted") of $runs runs passed"
exit "$failed"
