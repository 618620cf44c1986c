#!/usr/bin/env bash
# Builds the libraries of the browser build for wasm32 with emscripten, into PREFIX:
# giflib and libjpeg-turbo from Debian's source packages (the same code as the
# Linux build's libgif and libturbojpeg), and googletest from Debian's googletest
# package for the tests that run under node.
#
# The source packages come through a private apt configuration and state folder
# under PREFIX/../apt: deb-src entries made from the system's own Debian entries,
# so the system's sources and package lists stay as they are.
#
# Usage: cmake/web-deps.sh PREFIX      (emscripten, dpkg-dev and googletest installed)
# Rebuilds only when PREFIX/stamp does not name the versions found.
set -euo pipefail
prefix=$(realpath -m "$1")
work=$(dirname "$prefix")/deps-work
apt_dir=$(dirname "$prefix")/apt
jobs=$(nproc)
# Configure checks run their test programs under node: emscripten's loader
# takes node's fetch for a browser's and fails, so node runs without it.
node_run="$(command -v node);--no-experimental-fetch"

# --- the source packages -----------------------------------------------------
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources"
# One deb-src entry for every Debian entry of the system (one-line and deb822 forms).
: >"$apt_dir/debian-src.list"
rm -f "$apt_dir/sources/"*
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $f ]] || continue
  { grep -E '^[[:space:]]*deb[[:space:]]' "$f" | grep -i debian |
      sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /'; } >>"$apt_dir/debian-src.list" || true
done
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f $f ]] && grep -qi debian "$f" || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources/$(basename "$f")"
done
apt_opts=(-q -o "Dir::Etc::SourceList=$apt_dir/debian-src.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1")
# apt hands downloads to its _apt user, who cannot write into a root-owned folder.
[[ $(id -u) -eq 0 ]] && apt_opts+=(-o "APT::Sandbox::User=root")

apt-get "${apt_opts[@]}" update >/dev/null
version_of() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}
gif_version=$(version_of giflib)
jpeg_version=$(version_of libjpeg-turbo)
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
[[ -n $gif_version && -n $jpeg_version ]] || { echo "web-deps: no deb-src for giflib or libjpeg-turbo" >&2; exit 1; }
# Built without the decoder's options that the game's decode never reaches
# (src/platform/pixels/decode/decode_jpeg.cpp decodes at the picture's own
# size with accurate DCT and fancy upsampling, and TurboJPEG never asks for
# quantised colours): output scaling through the IDCT, merged upsampling and
# colour quantisation. A library without them fails such a request with
# "feature omitted at compile time"; every picture the game can load decodes
# as before, and some 47 KB of wasm (17 KB gzipped) stay out of the page.
jpeg_omitted=(IDCT_SCALING_SUPPORTED UPSAMPLE_MERGING_SUPPORTED QUANT_1PASS_SUPPORTED QUANT_2PASS_SUPPORTED)
stamp="giflib $gif_version, libjpeg-turbo $jpeg_version (without ${jpeg_omitted[*]}), googletest $gtest_version, $(emcc --version | head -n 1)"
if [[ -f $prefix/stamp && $(cat "$prefix/stamp") == "$stamp" ]]; then
  exit 0
fi

rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig"
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only giflib libjpeg-turbo >/dev/null)
(cd "$work" && for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)
gif_src=$(find "$work" -maxdepth 1 -type d -name 'giflib-*' | head -n 1)
jpeg_src=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)

# --- giflib: the library's own sources, as its Makefile lists them -----------
mkdir -p "$work/gif-build"
gif_sources=(dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c
             openbsd-reallocarray.c quantize.c)
pids=()
for s in "${gif_sources[@]}"; do
  emcc -O2 -std=gnu99 -w -c "$gif_src/$s" -o "$work/gif-build/${s%.c}.o" & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
emar rcs "$prefix/lib/libgif.a" "$work/gif-build/"*.o
cp "$gif_src/gif_lib.h" "$prefix/include/"

# --- libjpeg-turbo: the static TurboJPEG library, no SIMD (none for wasm32) ---
# (The options named in jpeg_omitted, above, are turned off in its configuration header.)
for option in "${jpeg_omitted[@]}"; do
  grep -q "^#define $option" "$jpeg_src/jmorecfg.h" || { echo "web-deps: no $option in jmorecfg.h" >&2; exit 1; }
  sed -i "s/^#define $option\b/#undef $option/" "$jpeg_src/jmorecfg.h"
done
emcmake cmake -G Ninja -S "$jpeg_src" -B "$work/jpeg-build" -DCMAKE_BUILD_TYPE=Release \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$node_run" >/dev/null
ninja -C "$work/jpeg-build" -j"$jobs" turbojpeg-static >/dev/null
cp "$work/jpeg-build/libturbojpeg.a" "$prefix/lib/"
cp "$jpeg_src/turbojpeg.h" "$prefix/include/"
sed -e "s|^prefix=.*|prefix=$prefix|" -e "s|^libdir=.*|libdir=$prefix/lib|" \
    -e "s|^includedir=.*|includedir=$prefix/include|" \
    "$work/jpeg-build/pkgscripts/libturbojpeg.pc" >"$prefix/lib/pkgconfig/libturbojpeg.pc"

# --- googletest, for the tests under node (they throw, so exceptions are on) --
emcmake cmake -G Ninja -S /usr/src/googletest -B "$work/gtest-build" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$node_run" >/dev/null
ninja -C "$work/gtest-build" -j"$jobs" install >/dev/null

rm -rf "$work"
echo "$stamp" >"$prefix/stamp"
echo "web-deps: $stamp"
