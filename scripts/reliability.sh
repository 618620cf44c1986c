#!/usr/bin/env bash
# The reliability checks, after the normal tests: every fuzzer for a while, the
# whole test suite and a long soak under AddressSanitizer and
# UndefinedBehaviorSanitizer, the two-thread tests under ThreadSanitizer, the
# desktop and Windows games closed at random moments, and the desktop game
# attacked: its X server and its Wayland compositor (sway, weston) killed, a
# compositor without a seat, floods of key, pointer and focus events, FIFOs, memory bombs and
# slow waves in place of its files. Prints a table of what was tried and what held, and writes it to
# build/reliability/table.md.
#
# Usage: scripts/reliability.sh [--update-doc] [--fuzz-seconds N] [--soak-seeds N]
#                               [--close-runs N] [--wine-close-runs N] [--xkill-runs N]
#                               [--compositor-runs N]
# --update-doc puts the table into docs/RELIABILITY.md. Defaults: 30 s per
# fuzzer, 10000 soak seeds, 30 closes of the desktop game, 10 under Wine, 120
# kills of the X server, 100 kills of each Wayland compositor in the window's
# start (and half as many later).
# Exits non-zero when any check failed (after running all of them).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The figures and the table: scripts/lib/stats.py.
stats() { python3 "$root/scripts/lib/stats.py" "$@"; }
# shellcheck source=scripts/lib/doc.sh
source "$root/scripts/lib/doc.sh"
# shellcheck source=scripts/lib/quiet_home.sh
source "$root/scripts/lib/quiet_home.sh"

update_doc=0 fuzz_seconds=30 soak_seeds=10000 close_runs=30 wine_close_runs=10 xkill_runs=120 compositor_runs=100
while [[ $# -gt 0 ]]; do
  case $1 in
    --update-doc) update_doc=1 ;;
    --fuzz-seconds) fuzz_seconds=$2; shift ;;
    --soak-seeds) soak_seeds=$2; shift ;;
    --close-runs) close_runs=$2; shift ;;
    --wine-close-runs) wine_close_runs=$2; shift ;;
    --xkill-runs) xkill_runs=$2; shift ;;
    --compositor-runs) compositor_runs=$2; shift ;;
    *) echo "usage: scripts/reliability.sh [--update-doc] [--fuzz-seconds N] [--soak-seeds N] [--close-runs N] [--wine-close-runs N] [--xkill-runs N] [--compositor-runs N]" >&2
       exit 2 ;;
  esac
  shift
done

scripts/setup-debian.sh --tests --sanitizers || exit 1
out=$root/build/reliability
mkdir -p "$out"
rows=()
failed=0
jobs=$(nproc)

# row CHECK TRIED AMOUNT SECONDS RESULT: a row of the table (its cells split by
# tabs); a result other than "held" marks the whole run failed.
row() {
  rows+=("$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"$'\t'"$5")
  [[ $5 == held || $5 == skipped ]] || failed=1
}
# held or FAILED for a status; `row` calls that failed mark the whole run failed.
verdict() { if [[ $1 == 0 ]]; then echo held; else echo "**FAILED**"; fi; }
# The "N tests passed, M failed out of T" summary of a CTest log.
ctest_summary() { grep -E '^[0-9]+% tests passed' "$1" | tail -n 1; }

say() { echo "== reliability: $*"; }

# close_row CHECK TRIED HOW RESULTS_FILE RUNS STATUS SECONDS: a row of close runs,
# from their "run moment wait_ms close_to_exit_ms exit_code result" lines.
close_row() {
  local slowest passed
  slowest=$(stats max "$4" 4)
  passed=$(grep -c ' PASS$' "$4" 2>/dev/null)
  row "$1" "$2" "$passed of $5 runs exited with code 0; slowest ${slowest:-?} ms after $3" "$7" "$(verdict "$6")"
}

# --- builds --------------------------------------------------------------------
say "release build (for the close runs)"
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$out/build.log" 2>&1 &&
  cmake --build build >>"$out/build.log" 2>&1 || { cat "$out/build.log"; exit 1; }
say "ASan + UBSan build (clang), fuzzers included"
CC=clang CXX=clang++ cmake -G Ninja -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTQ_SANITIZE=ON -DTQ_BUILD_BENCH=OFF >"$out/build-asan.log" 2>&1 &&
  cmake --build build-asan >>"$out/build-asan.log" 2>&1 || { tail -n 50 "$out/build-asan.log"; exit 1; }
say "TSan build (clang) of the programs that run the window thread"
tsan_targets=(tq316-speed tq_resources read_lcd x11_wm_helper sdl_smoke tq_sdl_tests posix_clock_tests read_ahead_tests
              hand_off_tests resident_soon_tests host_tests friend_tests friend_client tq316-speed-server
              beast_link_tests beast_tls_tests)
CC=clang CXX=clang++ cmake -G Ninja -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTQ_TSAN=ON -DTQ_BUILD_BENCH=OFF >"$out/build-tsan.log" 2>&1 &&
  cmake --build build-tsan --target "${tsan_targets[@]}" >>"$out/build-tsan.log" 2>&1 ||
  { tail -n 50 "$out/build-tsan.log"; exit 1; }

# --- fuzzing ---------------------------------------------------------------------
say "fuzzing, $fuzz_seconds s per target"
start=$SECONDS
fuzz/run_all.sh build-asan "$fuzz_seconds" "$out/fuzz.md" | tee "$out/fuzz.log"
status=${PIPESTATUS[0]}
while IFS='|' read -r _ name secs execs corpus result _; do
  [[ $name =~ ^\ (Target|-) ]] && continue
  row "fuzzing, ASan + UBSan" "\`${name// /}_fuzzer\` from its seeds" "${execs// /} inputs, corpus ${corpus// /}" \
    "${secs// /}" "$( [[ ${result// /} == clean ]] && echo held || echo "**${result# }**")"
done < <(tail -n +3 "$out/fuzz.md")
[[ $status == 0 ]] || failed=1

# --- the whole suite under ASan + UBSan ----------------------------------------------
# The Windows check is left out: its program is cross-built, not instrumented;
# so is the package's, which builds the game afresh as a package is built.
say "the whole test suite under ASan + UBSan"
# SDL asks for the session bus as its video starts; with none named, libdbus
# forks to start one, and the child, in a copy of a process whose other thread
# held a lock of the sanitizer's allocator at the fork, waits for it for ever
# (3 starts in 200 on a loaded machine: the game hung, nothing said). A bus
# that is named and not there is refused at once. The sanitizers' stages only:
# glibc's own allocator is made ready for a fork.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$out/no-session-bus
start=$SECONDS
ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^(win32\.|install_e2e$)' >"$out/asan.log" 2>&1
status=$?
row "test suite, ASan + UBSan" "every test but the Windows one and the package's (the real game under Xvfb included)" \
  "$(ctest_summary "$out/asan.log")" $((SECONDS - start)) "$(verdict $status)"
[[ $status == 0 ]] || tail -n 60 "$out/asan.log"
# Two of its tests are the damaged-file matrices.
test_result() { grep -qE "Test +#[0-9]+: $1 \.+ +Passed" "$out/asan.log" && echo held || echo "**FAILED**"; }
row "damaged resources, ASan + UBSan" "start-up into the first deal with the device picture, the panel, a glyph, a beep or the settings file missing, empty, cut in half, garbage, garbage behind the right first bytes, a PNG, or declaring huge sizes" \
  "35 start-ups" - "$(test_result 'game\.DamagedResources\.EveryKindAndDamageStartsAndPlaysTheFirstDeal')"
row "damaged wave files, ASan + UBSan" "the SDL wave player on SDL's dummy device with a missing, empty, cut, garbage, PNG, zero-rate, zero-channel, 4 GiB-declaring, 1 Hz, 999 Hz or FIFO wave, rates at the edges, and two waves of 600 ms that must last as long" \
  "17 files" - "$(test_result 'sdl\.SdlWavePlayer\.DamagedFilesFailOrPlayWhatTheyHoldAndNeverStopTheNextSound')"

# --- the long soak under ASan + UBSan ------------------------------------------------
say "soak: $soak_seeds seeds of random play under ASan + UBSan"
start=$SECONDS
shards=2
per=$(((soak_seeds + shards - 1) / shards))
pids=()
for ((s = 0; s < shards; ++s)); do
  from=$((1 + s * per)) to=$(((s + 1) * per))
  ((to > soak_seeds)) && to=$soak_seeds
  TQ_SOAK_SEEDS=$from-$to TQ_SOAK_MS=60000 build-asan/tests/game/game_tests \
    --gtest_filter='Soak.RandomKeysKeepTheFieldConsistent' >"$out/soak$s.log" 2>&1 &
  pids+=("$!")
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
deals=0 sleeps=0 checked=0
for ((s = 0; s < shards; ++s)); do
  read -r d sl c < <(sed -n 's/.*, \([0-9]*\) deals, \([0-9]*\) sleeps, \([0-9]*\) fields checked/\1 \2 \3/p' "$out/soak$s.log")
  deals=$((deals + ${d:-0})) sleeps=$((sleeps + ${sl:-0})) checked=$((checked + ${c:-0}))
  [[ $status == 0 ]] || tail -n 30 "$out/soak$s.log"
done
row "soak, ASan + UBSan" "random keys, 60 s of virtual time per seed, the field checked after every sleep" \
  "$soak_seeds seeds, $deals deals, $sleeps sleeps, $checked distinct fields" $((SECONDS - start)) "$(verdict $status)"

# --- ThreadSanitizer -------------------------------------------------------------------
# setarch -R: TSan needs the fixed address layout that some kernels randomise away.
# Sound goes to SDL's dummy device, so that SDL's audio thread runs beside ours
# under TSan; with no device SDL would instead read ALSA's configuration files,
# which takes 9 to 14 s under TSan on two busy cores, all of it at the first
# beep (the other stages check the game with no sound device).
say "the two-thread tests under TSan"
start=$SECONDS
SDL_AUDIODRIVER=dummy setarch "$(uname -m)" -R ctest --test-dir build-tsan --output-on-failure \
  -R '^(sdl\.|posix\.|kit\.|host\.|sdl_smoke|desktop_e2e|friend\.Friend|friend\.loopback|friend\.reconnect|platform\.Beast)' \
  >"$out/tsan.log" 2>&1
status=$?
row "ThreadSanitizer" "the SDL backend's tests, the POSIX clock's, the hand-off's and the host window's, its smoke check and the real game under Xvfb, sound on SDL's dummy device; the friend games' threads on virtual time and the Beast link's against the server, over TLS too, and made again" \
  "$(ctest_summary "$out/tsan.log")" $((SECONDS - start)) "$(verdict $status)"
[[ $status == 0 ]] || tail -n 60 "$out/tsan.log"

# --- the C++ library's own checks -----------------------------------------------------
# libstdc++'s assertions catch a read past a std::array or a vector that lands
# in memory of the program's own, which neither the plain build nor always the
# sanitizers see. The unit test programs only: they are the quick part.
say "the unit tests with the C++ library's assertions (-D_GLIBCXX_ASSERTIONS)"
start=$SECONDS
assert_tests=(tq_runtime_tests platform_tests out_of_memory_tests posix_clock_tests pixels_tests resources_tests
              lcd_tests input_tests image_tests host_tests game_tests tools_tests web_tests tq_sdl_tests)
status=0
# -O1 without debug information: a third quicker to build than the release
# flags on two cores, and the tests run as fast.
{ cmake -G Ninja -S . -B build-assert -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -D_GLIBCXX_ASSERTIONS" \
    -DTQ_BUILD_BENCH=OFF && cmake --build build-assert --target "${assert_tests[@]}"; } >"$out/build-assert.log" 2>&1 ||
  { tail -n 50 "$out/build-assert.log"; status=1; }
passed=0 programs=0
: >"$out/assert.log"
for t in "${assert_tests[@]}"; do
  [[ $status == 0 ]] || break
  exe=$(find build-assert/tests -name "$t" -type f -perm -u+x | head -n 1)
  # Run where CTest runs them: in the program's own build folder.
  if [[ -n $exe ]] && (cd "$(dirname "$exe")" && "./$t" --gtest_brief=1) >>"$out/assert.log" 2>&1; then
    passed=$((passed + $("$exe" --gtest_list_tests | grep -c '^  ')))
    programs=$((programs + 1))
  else
    echo "== $t: FAILED" >>"$out/assert.log"
    status=1
  fi
done
row "unit tests, libstdc++ assertions" "every unit test program, built with -D_GLIBCXX_ASSERTIONS (bounds of std::array, vector and string checked)" \
  "$passed tests in $programs of ${#assert_tests[@]} programs passed" $((SECONDS - start)) "$(verdict $status)"
[[ $status == 0 ]] || tail -n 60 "$out/assert.log"

# --- closing at random moments -------------------------------------------------------
say "closing the desktop game at random moments, $close_runs runs"
start=$SECONDS
# Five side by side: the runs take the six moments in turn, so with a number of
# workers that shares no factor with six the long game-over runs spread over
# all of them (with three, one worker had all five: 195 s instead of 65 on two
# loaded cores).
TQ_CLOSE_RESULTS=$out/close.txt tests/e2e/close_check.sh build/game/tq316-speed \
  build/tools/read_lcd build/tests/sdl/x11_wm_helper "$close_runs" 5 >"$out/close.log" 2>&1
status=$?
close_row "closing, desktop game under Xvfb" \
  "closed by the window manager's request on the title, level screen, deal beeps, countdown, mid-deal and game over" \
  "the close" "$out/close.txt" "$close_runs" "$status" $((SECONDS - start))
[[ $status == 0 ]] || cat "$out/close.log"

# --- the desktop game attacked ----------------------------------------------------
hostile() {  # ATTACK RUNS: tests/e2e/hostile_check.sh into $out/hostile-ATTACK.{txt,log}
  : >"$out/hostile-$1.txt"
  TQ_HOSTILE_RESULTS=$out/hostile-$1.txt tests/e2e/hostile_check.sh "$1" build/game/tq316-speed \
    build/tools/read_lcd "${2:-0}" 12 >"$out/hostile-$1.log" 2>&1
}
mib() { stats mib "$1"; }
# The largest value of column $2 in file $1, and the smallest.
largest() { stats max "$1" "$2"; }
smallest() { stats min "$1" "$2"; }
seconds_of() { stats seconds "$1"; }

say "killing the X server under the desktop game, $xkill_runs runs"
start=$SECONDS
hostile xkill "$xkill_runs"
status=$?
f=$out/hostile-xkill.txt
passed=$(grep -c ' PASS$' "$f" 2>/dev/null)
row "display killed, desktop game under Xvfb" \
  "the X server killed (SIGKILL) at a random moment 0 to 10 s after the launch: start-up, the title, its beeps, the level screen, the shuffle and the deal's first beeps; 12 games side by side, each on its own Xvfb" \
  "$passed of $xkill_runs runs exited with code 1 and one line ($(grep -c ' xkill ' "$f") with the connection lost, $(grep -c ' xkill-before-connect ' "$f") killed before the game connected), $(stats above "$f" 6 128) by a signal; slowest $(largest "$f" 4) ms after the kill; peak memory $(mib "$(largest "$f" 5)")" \
  $((SECONDS - start)) "$(verdict $status)"
[[ $status == 0 ]] || tail -n 40 "$out/hostile-xkill.log"

# compositor_kills NAME RUNS MAX_MS WHEN: compositor_check.sh into a row.
compositor_kills() {
  local f=$out/compositor-$1-$3.txt status
  start=$SECONDS
  TQ_COMPOSITOR_RESULTS=$f tests/e2e/compositor_check.sh "$1" build/game/tq316-speed "$2" 6 "$3" \
    >"$out/compositor-$1-$3.log" 2>&1
  status=$?
  if [[ $status == 77 ]]; then
    # A compositor that cannot start here is no fault of the game's.
    row "compositor killed, desktop game on $1" "$4" "$(grep -m1 SKIP "$out/compositor-$1-$3.log")" \
      $((SECONDS - start)) skipped
    return
  fi
  row "compositor killed, desktop game on $1" "$4" \
    "$(grep -c ' PASS$' "$f" 2>/dev/null) of $2 runs exited with code 1 and one line ($(grep -c " $1 " "$f") with the connection lost, $(grep -c " $1-unopened " "$f") before the game could open the display, $(grep -c " $1-start-crash " "$f") a crash inside SDL's start, caught and said as that line), $(stats above "$f" 5 128) by a signal, $(grep -c ' running ' "$f") hung; slowest $(largest "$f" 4) ms after the kill" \
    $((SECONDS - start)) "$(verdict $status)"
  [[ $status == 0 ]] || tail -n 40 "$out/compositor-$1-$3.log"
}
say "killing the Wayland compositor under the desktop game, $compositor_runs + $((compositor_runs / 2)) runs each"
compositor_kills sway "$compositor_runs" 200 \
  "sway headless killed (SIGKILL) 0 to 200 ms after the launch, as SDL starts and shows the first window; 6 games side by side, each on its own sway"
compositor_kills sway $((compositor_runs / 2)) 5000 "the same, 0 to 5 s after the launch: the start and the title"
compositor_kills weston "$compositor_runs" 200 \
  "weston (its X11 back end, in its own Xvfb) killed (SIGKILL) 0 to 200 ms after the launch; 6 side by side"
compositor_kills weston $((compositor_runs / 2)) 5000 "the same, 0 to 5 s after the launch"

say "a Wayland compositor without a seat"
start=$SECONDS
TQ_COMPOSITOR_RESULTS=$out/seatless.txt tests/e2e/compositor_check.sh seatless build/game/tq316-speed \
  >"$out/seatless.log" 2>&1
status=$?
row "compositor without a seat, desktop game" \
  "weston's headless back end (no wl_seat): the game on it alone, then with DISPLAY naming an Xvfb beside it" \
  "$(grep -c ' PASS$' "$out/seatless.txt" 2>/dev/null) of 2 runs held: alone, exit code 1 and \"$(sed -n 's/^seatless alone: TQ-316 SPEED: //p' "$out/seatless.log" | head -n 1)\" ($(awk '$2 == "seatless" { print $4 }' "$out/seatless.txt") ms after the launch); beside X, the window on the X display" \
  $((SECONDS - start)) "$(verdict $status)"
[[ $status == 0 ]] || tail -n 20 "$out/seatless.log"

# flood KIND EVENTS WHAT ROW [MAX_PEAK_KIB]: flood_check.sh's flood of KIND
# into a row.
flood() {
  local f=$out/flood-$1.txt status flood_ms close_ms flood_peak flood_cpu
  start=$SECONDS
  TQ_FLOOD_RESULTS=$f tests/e2e/flood_check.sh build/game/tq316-speed build/tools/read_lcd \
    build/tests/sdl/x11_wm_helper "$2" "$1" ${5:+"$5"} >"$out/flood-$1.log" 2>&1
  status=$?
  read -r _ flood_ms close_ms flood_peak flood_cpu _ _ <"$f" 2>/dev/null
  row "$4, desktop game under Xvfb" "$3, then the window manager's close" \
    "the flood sent in ${flood_ms:-?} ms; the close obeyed ${close_ms:-?} ms after it, exit code 0; the game's CPU time ${flood_cpu:-?} ms from the flood to its exit; peak memory $(mib "${flood_peak:-0}")" \
    $((SECONDS - start)) "$(verdict $status)"
  [[ $status == 0 ]] || cat "$out/flood-$1.log"
}
say "floods of key, pointer and focus events, each followed by a close"
flood keys 200000 "200,000 XTest key events (the space bar pressed and released in turn) as fast as the server takes them" \
  "key flood"
flood keys-motion 200000 "200,000 XTest events in 50,000 rounds of space down, a pointer motion, space up, a motion" \
  "key flood mixed with motion"
flood clicks 300000 "100,000 clicks at random points of the screen (XTest: a motion, a press and a release of the left button)" \
  "click flood"
# Each switch brings the game's window a FocusIn and its KeymapNotify, or a
# FocusOut: where the game is slow to be scheduled, libX11 reads the whole
# flood into its queue at once before the filter sees it (some 150,000
# events of 200 bytes or more; a peak of 74 MiB once on a loaded machine,
# 21 to 27 MiB otherwise), all let go of as it is read.
flood focus 100000 "100,000 switches of the keyboard focus between the game's window and another" "focus flood" \
  131072

say "FIFOs in place of the desktop game's files"
start=$SECONDS
hostile fifo
status=$?
f=$out/hostile-fifo.txt
row "FIFO in place of a file, desktop game under Xvfb" \
  "a FIFO (no writer) instead of the settings file, the device picture, the panel, a glyph, beep0 and beep1, one run each" \
  "$(grep -c ' PASS$' "$f" 2>/dev/null) of 6 runs showed the title, then the level screen $(seconds_of "$(smallest "$f" 4)") to $(seconds_of "$(largest "$f" 4)") after the launch; peak memory $(mib "$(largest "$f" 5)")" \
  $((SECONDS - start)) "$(verdict $status)"
[[ $status == 0 ]] || tail -n 40 "$out/hostile-fifo.log"

# case_row FILE CASE CHECK TRIED OUTCOME SECONDS: one row per case of an attack.
case_row() {
  local line result
  line=$(grep " $2 " "$1" 2>/dev/null)
  result=$([[ $line == *" PASS" ]] && echo held || echo "**FAILED**")
  row "$3" "$4" "$5; peak memory $(mib "$(awk '{ print $5 }' <<<"$line")")" "$6" "$result"
}
say "memory bombs in place of the desktop game's pictures"
start=$SECONDS
hostile bombs
status=$?
f=$out/hostile-bombs.txt secs=$((SECONDS - start))
bombs="memory bombs, desktop game under Xvfb"
case_row "$f" bomb-gif "$bombs, \`ulimit -v 4000000\`" \
  "all 258 pictures a 35-byte GIF declaring a 16384 x 4096 screen around a 1 x 1 image" \
  "refused; the game ran on through its title and level screen" "$secs"
case_row "$f" bomb-rle "$bombs, \`ulimit -v 4000000\`" \
  "all 258 pictures a 64-byte RLE8 bitmap of 16384 x 4096 holding only its end mark" \
  "refused; the game ran on" -
case_row "$f" bomb-jpeg "$bombs, \`ulimit -v 4000000\`" \
  "all 258 pictures a 446-byte cut JPEG declaring 16384 x 4096" "refused before decompression; the game ran on" -
case_row "$f" fill-4mpx "$bombs, \`ulimit -v 4000000\`" \
  "all 258 pictures a GIF of a 2048 x 2048 screen (4 million pixels, within the free canvas), 16 MiB each decoded, 4 GiB in all" \
  "decoded until the budget, a quarter of the address space (977 MiB), was spent, the rest refused; the game ran on" -
case_row "$f" fill-4mpx-small "$bombs, \`ulimit -v 1500000\`" \
  "the same under a smaller address space" "the budget a quarter of it (366 MiB), the rest refused; the game ran on" -
[[ $status == 0 ]] || tail -n 40 "$out/hostile-bombs.log"

say "CPU bombs in place of the desktop game's glyphs"
start=$SECONDS
tests/e2e/cpu_bomb_check.sh build/game/tq316-speed build/tools/read_lcd build/tests/e2e/cpu_bombs >"$out/cpu-bombs.txt" 2>&1
status=$?
# bomb FILE CASE: the title's time, its CPU time and the peak memory of a case of cpu_bomb_check.sh.
bomb() { awk -v c="$2" '$1 == c { printf "title %s after the launch, after %.1f s of CPU time; peak memory %.1f MiB", ($2 == "-" ? "never" : sprintf("%.1f s", $2 / 1000)), $3 / 1000, $4 / 1024 }' "$1"; }
bomb_ok() { grep -q "^$2 .* PASS$" "$1" && echo held || echo "**FAILED**"; }
cpu_row() {  # CASE TRIED HOW SECONDS: a row of a case of cpu_bomb_check.sh
  row "CPU bombs, desktop game under Xvfb" "$2" "$(bomb "$out/cpu-bombs.txt" "$1"); $3" "$4" "$(bomb_ok "$out/cpu-bombs.txt" "$1")"
}
cpu_row gif "250 of the 256 glyphs 250 different 45 KB GIFs whose image really holds 16384 x 4096 pixels" \
  "the budget asked before any row is decoded" $((SECONDS - start))
cpu_row jpeg "250 different 180 KB progressive JPEGs of 4096 x 4096 in 499 scans, their end mark cut off" \
  "refused from their markers" -
cpu_row gif-cut "250 different 27 KB GIFs of 16384 x 4096 whose code table never resets, their last bytes cut off" \
  "the work of decoding, refused ones counted, taken from the budget before any row is decoded" -
cpu_row jpeg-32 "250 different progressive JPEGs of 16384 x 4096 in exactly 32 scans, cut short before their end mark" \
  "the same" -
cpu_row jpeg-cut "250 different baseline JPEGs of 16384 x 4096, cut short by 2 bytes before their end mark" "the same" -
cpu_row rle-noend "250 different RLE8 bitmaps of 16384 x 4096 whose runs cover them, without their end mark" "the same" -
[[ $status == 0 ]] || cat "$out/cpu-bombs.txt"

say "the desktop game's start-up under ulimit -v 16 to 64 MiB, 3 runs each"
start=$SECONDS
tests/e2e/low_memory_check.sh build/game/tq316-speed build/tools/read_lcd 16 64 1 3 >"$out/low-memory.txt" 2>&1
status=$?
f=$out/low-memory.txt
# Counted from the lines of the runs ("MiB outcome result"), not from the failures' reasons.
runs_that() { grep -cE "^[0-9]+ $1 (PASS|FAIL)\$" "$f"; }
row "little memory, desktop game under Xvfb" "\`ulimit -v\` 16 to 64 MiB in steps of 1 MiB, 3 runs each, the start-up to the title" "$(runs_that title) of $(runs_that '.*') runs showed the title, $(runs_that oom) gave the out-of-memory line and exit code 1, $(runs_that loader) were refused by the dynamic loader before the game ran; $(runs_that 'signal [0-9]+') ended by a signal, $(runs_that '(exit|hang|title,).*') otherwise" $((SECONDS - start)) "$(verdict $status)"
[[ $status == 0 ]] || tail -n 30 "$f"

say "the desktop game's start where the system holds back what it needs"
start=$SECONDS
tests/e2e/limits_check.sh build/game/tq316-speed build/tools/read_lcd build/tests/sdl/x11_wm_helper \
  >"$out/limits.txt" 2>&1
status=$?
f=$out/limits.txt secs=$((SECONDS - start))
# limit CASE CHECK TRIED OUTCOME: a row of limits_check.sh's CASE, with the game's line.
limit() {
  local line result
  line=$(grep "^$1 " "$f")
  result=$([[ $line == *" PASS "* ]] && echo held || echo "**FAILED**")
  [[ $line == *" skipped "* ]] && result=skipped
  row "$2" "$3" "$4: $(sed -n "s/^$1: //p" "$f" | head -n 2 | paste -sd ' ')" "$secs" "$result"
  secs=-
}
limit depth8 "8-bit X screen, desktop game under Xvfb" "the game started on an Xvfb of 8-bit colour (a palette)" \
  "exit code 1 and the line"
limit depth30 "30-bit X screen, desktop game under Xvfb" "the same on 30-bit colour" "exit code 1 and the line"
for n in 4 5 6; do
  limit "nofile$n" "few descriptors, desktop game under Xvfb" "\`ulimit -n $n\`" "exit code 1 and the line"
done
limit stack16 "tiny stack, desktop game under Xvfb" "\`ulimit -s 16\` (KiB): the title, then the window manager's close" \
  "the title shown, the close obeyed with exit code 0 and nothing on stderr, in the start that the dynamic loader let through"
limit threads "no threads, desktop game under Xvfb" "\`ulimit -u 1\` for a user of its own" "exit code 1 and the line"
limit screen640 "small screen, desktop game under Xvfb" "the large window asked for on a screen of 640 x 480" \
  "the small window shown, and the line"
limit screen320 "small screen, desktop game under Xvfb" "the same on 320 x 200" "the small window shown, and the line"
limit silent-x "display that never answers, desktop game" \
  "DISPLAY naming a socket that accepts the connection and reads for ever" "exit code 1 after the deadline of 5 s, and the line"
limit silent-wayland "display that never answers, desktop game" "the same named by WAYLAND_DISPLAY" \
  "exit code 1 after the deadline of 5 s, and the line"
[[ $status == 0 ]] || tail -n 40 "$f"

say "slow waves in place of the desktop game's beeps"
start=$SECONDS
hostile waves
status=$?
f=$out/hostile-waves.txt secs=$((SECONDS - start))
level_at() { seconds_of "$(awk -v c="$1" '$2 == c { print $4 }' "$f" 2>/dev/null)"; }
case_row "$f" wave-1hz-4k "slow waves, desktop game under Xvfb" \
  "both beeps a wave of 4 KB of samples declared at 1 Hz" \
  "refused, each beep the silent pause; the level screen $(level_at wave-1hz-4k) after the launch" "$secs"
case_row "$f" wave-1hz-8k "slow waves, desktop game under Xvfb" "the same with 8 KB" \
  "refused; the level screen $(level_at wave-1hz-8k) after the launch" -
case_row "$f" wave-1000hz "slow waves, desktop game under Xvfb" \
  "both beeps 4 KB of 16-bit samples at 1,000 Hz, 2 s each" \
  "played to their end, converted piece by piece; the level screen $(level_at wave-1000hz) after the launch" -
[[ $status == 0 ]] || tail -n 40 "$out/hostile-waves.log"

# The page's data file: the browser build is tests/web/check.sh's, which CI runs
# after this script; here the page of a browser build at hand is tried.
say "the page with a damaged or empty data file"
start=$SECONDS
if [[ -f build-web/page/page/index.html ]] && command -v chromium >/dev/null; then
  python3 tests/web/data_file_check.py build-web/page/page >"$out/data-file.txt" 2>&1
  status=$?
  for kind in damaged empty; do
    line=$(grep "^$kind " "$out/data-file.txt")
    row "data file, the page in headless Chromium" \
      "$([[ $kind == damaged ]] && echo "tq316-speed.data with 4 KB in its middle changed, its size kept" || echo "an empty tq316-speed.data")" \
      "the page stopped $(awk '{ print $3 }' <<<"$line") ms after it was opened, the program never started: \"$(cut -d' ' -f4- <<<"$line")\"" \
      "$([[ $kind == damaged ]] && echo $((SECONDS - start)) || echo -)" "$([[ $line == *" PASS "* ]] && echo held || echo "**FAILED**")"
  done
  [[ $status == 0 ]] || cat "$out/data-file.txt"
else
  row "data file, the page in headless Chromium" "a damaged and an empty tq316-speed.data" \
    "no browser build here (tests/web/check.sh builds it, and checks it so, after this script)" - skipped
fi

if ((wine_close_runs > 0)); then
  say "closing the Windows game under Wine at random moments, $wine_close_runs runs"
  start=$SECONDS
  TQ_WIN32_BUILD=$root/build/win32-cross TQ_WIN32_HOST_BUILD=$root/build/win32-host \
    TQ_WINE_CLOSE_RUNS=$wine_close_runs TQ_WINE_CLOSE_RESULTS=$out/wine-close.txt \
    tests/win32/wine_check.sh >"$out/wine.log" 2>&1
  status=$?
  close_row "closing, Windows game under Wine" "alt+F4 on the title, level screen, deal beeps, countdown and mid-deal" \
    "alt+F4" "$out/wine-close.txt" "$wine_close_runs" "$status" $((SECONDS - start))
  [[ $status == 0 ]] || tail -n 30 "$out/wine.log"
  killed=$(sed -n 's/^wine_check: wineserver killed on the title screen: //p' "$out/wine.log")
  row "wineserver killed, Windows game under Wine" "the wineserver of the game's prefix killed (SIGKILL) on its title screen" \
    "${killed:-not reached}" - "$([[ -n $killed ]] && echo held || echo "**FAILED**")"
  start=$SECONDS
  tests/e2e/cpu_bomb_check.sh --wine build/win32-cross/game/tq316-speed.exe build/game/tq316-speed build/tools/read_lcd \
    build/tests/e2e/cpu_bombs 10 >"$out/cpu-bombs-wine.txt" 2>&1
  status=$?
  wine_bombs=""
  for b in gif jpeg gif-cut jpeg-32 jpeg-cut rle-noend; do
    wine_bombs+="${wine_bombs:+; }$b: $(bomb "$out/cpu-bombs-wine.txt" "$b")"
  done
  row "CPU bombs, Windows game under Wine" "the same six kinds of 250 different files each" "$wine_bombs" \
    $((SECONDS - start)) "$(verdict $status)"
  [[ $status == 0 ]] || cat "$out/cpu-bombs-wine.txt"
fi

# --- the table ------------------------------------------------------------------------
{
  echo "Run on $(date -u '+%Y-%m-%d'), $(nproc) cores ($(sed -n 's/^model name\t*: //p' /proc/cpuinfo | head -n 1)), $(uname -sr)."
  echo
  printf '%s\n' "${rows[@]}" | stats table --right 4 Check "What was tried" Amount Seconds Result
} >"$out/table.md"
cat "$out/table.md"

if [[ $update_doc == 1 ]]; then
  doc=docs/RELIABILITY.md
  if doc_put "$doc" '<!-- table: begin -->' '<!-- table: end -->' "$out/table.md"; then
    say "table written into $doc"
  else
    say "no table markers in $doc: not updated"
  fi
fi
exit "$failed"
