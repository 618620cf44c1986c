#!/usr/bin/env bash
# The replay tool built for wasm32 and run under node prints the same trace, byte
# for byte, as the native one: every screen event and beep at the same virtual
# time, for several seeds and key scripts (32-bit size_t and long on one side).
# Usage: replay_check.sh NATIVE_REPLAY WASM_REPLAY_JS GAME_DIR
set -euo pipefail
native=$(realpath "$1")
wasm=$(realpath "$2")
game_dir=$3
node=(node --no-experimental-fetch)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No key: the title times out, the computer plays the deal out alone.
: >"$work/none"
# Space ends the title; the four keys in turn, then held together, over several deals.
cat >"$work/play" <<'KEYS'
0x20 250 260
49 9000 9100
50 9200 9300
51 9400 9500
52 9600 9700
49 10000 40000
50 12000 40000
51 14000 60000
52 16000 60000
0x20 40000 40500
0x20 61000 61200
KEYS
# Shift and Caps Lock with letters, the keypad, and keys the game ignores.
cat >"$work/odd" <<'KEYS'
0x14 100 150
0x41 200 300
0x10 300 400
0x61 9000 30000
0x64 9500 31000
0x62 10000 32000
0x63 10500 33000
0xE2 11000 12000
0x25 12000 13000
KEYS

cd "$game_dir"
failed=0
for seed in 7 12345 4294967295; do
  for keys in none play odd; do
    "$native" --seed "$seed" --keys "$work/$keys" --until 90000 >"$work/native"
    "${node[@]}" "$wasm" --seed "$seed" --keys "$work/$keys" --until 90000 >"$work/wasm"
    if ! cmp -s "$work/native" "$work/wasm"; then
      echo "FAIL: seed $seed, keys $keys: the wasm trace differs from the native one:"
      diff "$work/native" "$work/wasm" | head -n 5
      failed=1
    elif [[ $(wc -l <"$work/native") -lt 50 ]]; then
      echo "FAIL: seed $seed, keys $keys: a trace of only $(wc -l <"$work/native") lines"
      failed=1
    fi
  done
done
[[ $failed -eq 0 ]] && echo "PASS: replay traces of wasm32 equal the native ones"
exit "$failed"
