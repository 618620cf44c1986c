#!/usr/bin/env bash
# The Windows game's whole-program figures under Wine: start to title screen
# beside the minimal Windows program that shows the same title (win32_title),
# CPU and peak memory during a deal (the game's process and every Wine process
# it brought up), the Win32 calls of the picture loading one by one
# (wine_calls.exe: a server round trip, each file call, the bitmaps made as
# device bitmaps and as DIB sections), and the glyph draw and key poll of the
# in-process harness.
#
# Usage: run_wine.sh BUILD OUT DISPLAY
# BUILD is the native build (its game/ and icons/ feed the cross build, and its
# game_probe reads the screen). The Windows game and its zip are cross-built
# in BUILD/win32 as tests/win32/wine_check.sh does it, desktop_bench.exe is
# linked against that build's libraries, and the zip is unpacked into
# BUILD/wine-app; win32_title.exe is cross-built beside desktop_bench.exe and
# shows BUILD/bench/baseline/title.frame. Wine runs in the prefix
# BUILD/wine-prefix, made on first use and kept, on DISPLAY (no window
# manager: Wine draws the frame itself, and the client area of the window at
# (0, 0) starts at (5, 24)). TQ_BENCH_WINE_RUNS sets the runs to the title (15). The `figure` lines go
# to OUT/wine-*.txt, everything else to OUT/wine-*.log.
set -euo pipefail

if [[ $# != 3 ]]; then
  echo "usage: run_wine.sh BUILD OUT DISPLAY" >&2
  exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath "$1")
out=$2
export DISPLAY=$3
cross=$build/win32
app=$build/wine-app
probe=$build/bench/desktop/game_probe
mkdir -p "$out"

say() { echo "run_wine: $*" >&2; }
# shellcheck source=scripts/lib/wine.sh
source "$root/scripts/lib/wine.sh"

wine_find || { say "missing: wine64 or wineserver"; exit 1; }
mingw=x86_64-w64-mingw32-g++-posix
for tool in "$mingw" "$probe"; do
  command -v "$tool" >/dev/null || { say "missing: $tool"; exit 1; }
done

# Wine keeps its prefix and a home of its own beside the build: the tester's
# home stays as it was.
wine_use "$build/wine-prefix" "$build/wine-home"
trap wine_end EXIT

# --- build ---------------------------------------------------------------------------
say "cross-building the Windows game in $cross"
cmake -G Ninja -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_HOST_GAME_DIR="$build/game" >"$out/wine-build.log" 2>&1 ||
  { say "the cross configure failed (see $out/wine-build.log)"; exit 1; }
ninja -C "$cross" package >>"$out/wine-build.log" 2>&1 ||
  { say "the cross build failed (see $out/wine-build.log)"; exit 1; }
# The harness is no target of the cross build (it builds no benchmarks), so it
# is linked here against that build's libraries, as the game is (Winsock for
# the friend game's link, which the platform holds).
libs=("$cross"/src/{game,field,rules,lcd,input,image,host}/libtq_*.a
      "$cross/src/platform/win32/libtq_platform_win32.a" "$cross"/src/platform/libtq_platform_*.a
      "$cross"/src/platform/{kit,pixels}/libtq_platform_*.a
      "$cross/src/runtime/libtq_runtime.a")
"$mingw" -std=c++20 -O2 -g -DNDEBUG -Wall -Wextra -I"$root/src" -I"$root/tools" "$root/bench/desktop/desktop_bench.cpp" \
  -Wl,--start-group "${libs[@]}" -Wl,--end-group -static \
  -luser32 -lgdi32 -lole32 -loleaut32 -luuid -lwinmm -lws2_32 -lmswsock -o "$cross/desktop_bench.exe" \
  >>"$out/wine-build.log" 2>&1 || { say "desktop_bench.exe did not build (see $out/wine-build.log)"; exit 1; }
# The minimal program needs no library of ours.
frame=$build/bench/baseline/title.frame
[[ -f $frame ]] || { say "missing $frame"; exit 1; }
"$mingw" -std=c++20 -O2 -DNDEBUG -Wall -Wextra "$root/bench/baseline/win32_title.cpp" -static -mwindows \
  -luser32 -lgdi32 -o "$cross/win32_title.exe" >>"$out/wine-build.log" 2>&1 ||
  { say "win32_title.exe did not build (see $out/wine-build.log)"; exit 1; }
# The picture loading's Win32 calls, one by one (no library of ours either).
"$mingw" -std=c++20 -O2 -DNDEBUG -Wall -Wextra -I"$root/bench/desktop" "$root/bench/desktop/wine_calls.cpp" -static \
  -lgdi32 -o "$cross/wine_calls.exe" >>"$out/wine-build.log" 2>&1 ||
  { say "wine_calls.exe did not build (see $out/wine-build.log)"; exit 1; }
# The zip holds one folder, the game's; it becomes $app.
rm -rf "$app" "$app.unpack"
mkdir -p "$app.unpack"
(cd "$app.unpack" && cmake -E tar xf "$cross"/tq316-speed-*-win64.zip)
mv "$app.unpack"/tq316-speed-*-win64 "$app"
rmdir "$app.unpack"

# --- the prefix ----------------------------------------------------------------------
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  say "making the Wine prefix $WINEPREFIX (once)"
  "$wine" wineboot -i >"$out/wine-prefix.log" 2>&1
fi
"$wineserver" -w

# --- start to title, with Wine's server and services already up ---------------------
runs=${TQ_BENCH_WINE_RUNS:-15}
say "start to title screen under Wine, $runs runs of the game and of win32_title each, alternately (and one warm-up)"
"$wineserver" -p
# On the same CPUs as the desktop figures (TQ_BENCH_CPUS, see run_desktop.sh).
pin=()
cpus=${TQ_BENCH_CPUS-}
if [[ -z ${TQ_BENCH_CPUS+set} && $(nproc) -ge 8 ]]; then cpus="$(($(nproc) - 4))-$(($(nproc) - 1))"; fi
[[ -n $cpus ]] && pin=(taskset -c "$cpus")
"${pin[@]}" "$probe" title --dir "$app" --client 5,24 --runs "$runs" --warmup 1 --frame "$frame" -- "$wine" tq316-speed.exe \
  --vs "$wine" "$cross/win32_title.exe" "Z:${frame//\//\\}" >"$out/wine-title.txt" 2>"$out/wine-title.log"
# What Wine itself takes to start a program that does nothing, for comparison
# (the first run, which starts the Wine server, left out).
samples=()
for run in 1 2 3 4 5 6; do
  start=$(date +%s%N)
  "$wine" cmd /c exit >/dev/null 2>&1
  end=$(date +%s%N)
  [[ $run == 1 ]] || samples+=("$(((end - start) / 1000000)).$(printf '%03d' $((((end - start) / 1000) % 1000)))")
done
echo "samples wine_start_ms ms ${samples[*]}" >>"$out/wine-title.txt"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w

# --- CPU and memory during a deal, from a cold start -------------------------------
say "CPU and memory of a level-1 deal under Wine (25 s)"
"$probe" soak --dir "$app" --client 5,24 --seconds 25 -- "$wine" tq316-speed.exe \
  >"$out/wine-soak.txt" 2>"$out/wine-soak.log"
"$wineserver" -w

# --- the picture loading's calls, one by one ---------------------------------------
say "the Win32 calls of the picture loading under Wine"
"$wine" "$cross/wine_calls.exe" "Z:${app//\//\\}\\res\\chr" --rounds 5 2>"$out/wine-calls.log" |
  tr -d '\r' >"$out/wine-calls.txt" || say "wine_calls: the two ways gave different pixels (see $out/wine-calls.txt)"

# --- the in-process harness ----------------------------------------------------------
say "glyph draws and polls under Wine"
"$wine" "$cross/desktop_bench.exe" "Z:${app//\//\\}" --draws 2000 --idle-draws 30 --polls 1000 2>"$out/wine-draw.log" |
  tr -d '\r' >"$out/wine-draw.txt"
