#!/usr/bin/env bash
# The replay tool: its trace format, and the same trace byte for byte on every run.
# Usage: replay_check.sh REPLAY
set -euo pipefail
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/keys" <<'KEYS'
# Space ends the title at its poll at 250 ms; then keys 1 to 4 in turn.
0x20 250 260
49 9000 9100
50 9200 9300
51 9400 9500
52 9600 9700
KEYS

"$replay" --seed 7 --keys "$work/keys" --until 20000 >"$work/a"
"$replay" --seed 7 --keys "$work/keys" --until 20000 >"$work/b"
cmp "$work/a" "$work/b" || { echo "FAIL: two runs differ"; exit 1; }

# Every line is one event of the fixed format, in time order, and the last is the end.
[ "$(tail -n 1 "$work/a")" = "20000 end" ] || { echo "FAIL: last line is not '20000 end'"; exit 1; }
bad=$(head -n -1 "$work/a" | grep -vE '^[0-9]+ (clear|scroll|put [0-9]+ [0-9]+ [0-9]+|beep [01])$' || true)
[ -z "$bad" ] || { echo "FAIL: lines outside the format:"; echo "$bad" | head; exit 1; }
sort -s -n -k1,1 "$work/a" | cmp - "$work/a" || { echo "FAIL: times go backwards"; exit 1; }
# The title's clear at 0, its "S" of "Speed" at column 7 of row 1, and the level
# screen right after the key at 250.
head -n 2 "$work/a" | cmp - <(printf '0 clear\n0 put 7 1 83\n') || { echo "FAIL: title start"; exit 1; }
grep -qx '250 clear' "$work/a" || { echo "FAIL: the key did not end the title at 250"; exit 1; }
# A different seed deals differently.
"$replay" --seed 8 --keys "$work/keys" --until 20000 >"$work/c"
cmp -s "$work/a" "$work/c" && { echo "FAIL: seeds 7 and 8 gave the same trace"; exit 1; }
# Bad arguments are refused with exit code 2.
set +e
"$replay" --until 10 2>/dev/null; [ $? -eq 2 ] || { echo "FAIL: missing --seed accepted"; exit 1; }
printf '49 12\n' >"$work/bad"
"$replay" --seed 1 --keys "$work/bad" --until 10 2>/dev/null; [ $? -eq 2 ] || { echo "FAIL: bad key file accepted"; exit 1; }
# --help is the usage on stdout and exit 0; an unknown flag is named as such,
# also where it stands last, and not taken for a flag missing its value.
"$replay" --help >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 0 ] && grep -q '^usage: replay ' "$work/out" && [ ! -s "$work/err" ] ||
  { echo "FAIL: --help gave exit code $rc"; exit 1; }
for args in "--bogus" "--seed 1 --until 10 --bogus" "--bogus 3 --seed 1 --until 10"; do
  # shellcheck disable=SC2086
  "$replay" $args >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 2 ] && grep -q 'unknown option --bogus' "$work/err" && ! grep -q 'missing value' "$work/err" ||
    { echo "FAIL: '$args' gave exit code $rc: $(head -1 "$work/err")"; exit 1; }
done
"$replay" --seed 1 --until >/dev/null 2>"$work/err"
grep -q 'missing value after --until' "$work/err" || { echo "FAIL: a missing value not named"; exit 1; }
# A key held from after its release is refused with its line number; held
# from and to the same time is an empty hold, and accepted.
printf '# comment\n49 10 20\n50 300 200\n' >"$work/backwards"
"$replay" --seed 1 --keys "$work/backwards" --until 10 >/dev/null 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q 'line 3: FROM 300 is after TO 200' "$work/err" ||
  { echo "FAIL: FROM after TO gave exit code $rc: $(head -1 "$work/err")"; exit 1; }
printf '49 20 20\n' >"$work/empty-hold"
"$replay" --seed 1 --keys "$work/empty-hold" --until 10 >/dev/null 2>"$work/err" ||
  { echo "FAIL: FROM equal to TO refused: $(head -1 "$work/err")"; exit 1; }
# So is a key file that is not a readable regular file, without waiting on it.
mkfifo "$work/fifo"
for keys in "" "$work" /dev/zero "$work/fifo" "$work/missing"; do
  timeout 10 "$replay" --seed 1 --keys "$keys" --until 10 >/dev/null 2>"$work/err"
  rc=$?
  [ $rc -eq 2 ] && [ -s "$work/err" ] || { echo "FAIL: --keys '$keys' gave exit code $rc"; exit 1; }
done
echo "PASS: replay"
