#!/usr/bin/env bash
# End-to-end check of the Linux game as it is installed and packed.
#
# Usage: install_check.sh SOURCE_DIR SCRATCH_BUILD_DIR READ_LCD
# Configures SCRATCH_BUILD_DIR as a system package is built (prefix /usr, the
# executable in /usr/games as Debian keeps games), builds the game, and checks:
#   - `cmake --install` into a temporary root (DESTDIR) puts the executable,
#     its data folder, the menu entry, the icons, the metainfo and the manual
#     page where they belong;
#   - the game started with the menu entry's command, from an unrelated working
#     directory and with no settings of the user's, finds its installed files:
#     its title screen shows under Xvfb, and it reads the installed default
#     settings (the small window);
#   - desktop-file-validate and appstreamcli accept the menu entry and the
#     metainfo (appstreamcli may only remark that the id is not a reversed
#     domain name: the game has none, and the id is the desktop file's name);
#   - the .deb: its contents are listed, lintian finds no errors or warnings,
#     and apt can resolve its dependencies (a simulated install);
#   - a second build of the same commit, in another folder, gives the same
#     .deb, byte for byte.
set -u
# shellcheck source=tests/e2e/lcd_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/lcd_screen.sh"
e2e_args 3 3 "install_check.sh SOURCE_DIR SCRATCH_BUILD_DIR READ_LCD" "$@"
{ read -r src; read -r read_lcd; } < <(realpath -m "$1" "$3")
build=$2
e2e_begin
fail() {
  echo "FAIL: $*"
  [ -s "$work/err" ] && { echo "--- game stderr:"; cat "$work/err"; }
  exit 1
}

tool=$(missing_tool cmake ninja cpack dpkg-deb lintian desktop-file-validate appstreamcli apt-get Xvfb import \
  xmllint rsvg-convert compare) && fail "missing tool: $tool"

# --- build as a package is built ----------------------------------------------------
cmake -G Ninja -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF >"$work/configure.log" 2>&1 ||
  fail "configure failed: $(tail -n 5 "$work/configure.log")"
cmake --build "$build" --target tq316-speed tq316-speed-server tq_resources tq_packaging_docs >"$work/build.log" 2>&1 ||
  fail "build failed: $(tail -n 5 "$work/build.log")"

# --- cmake --install ---------------------------------------------------------------
root=$work/root
DESTDIR=$root cmake --install "$build" >"$work/install.log" 2>&1 || fail "cmake --install failed"
for f in usr/games/tq316-speed usr/share/tq316-speed/TQ316_ini.txt usr/share/tq316-speed/res/chr/TQ-316.g_ \
  usr/share/tq316-speed/res/chr/c256.g_ usr/share/tq316-speed/res/sound/beep1.wav \
  usr/share/applications/tq316-speed.desktop usr/share/metainfo/tq316-speed.metainfo.xml \
  usr/share/man/man6/tq316-speed.6.gz usr/share/doc/tq316-speed/copyright \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/tq316-speed.png \
  usr/share/icons/hicolor/scalable/apps/tq316-speed.svg usr/games/tq316-speed-server \
  usr/share/man/man6/tq316-speed-server.6.gz usr/share/doc/tq316-speed/examples/haproxy.cfg; do
  [ -e "$root/$f" ] || fail "cmake --install did not install /$f"
done
pass "cmake --install: the game, its data folder, menu entry, icons, metainfo, manual page and licence; the room server"

# The scalable icon is well-formed SVG and, drawn at 64 x 64, is the 64 x 64 PNG, pixel for pixel.
icons=$root/usr/share/icons/hicolor
xmllint --noout "$icons/scalable/apps/tq316-speed.svg" >"$work/svg.log" 2>&1 || fail "xmllint: $(cat "$work/svg.log")"
rsvg-convert -w 64 -h 64 "$icons/scalable/apps/tq316-speed.svg" -o "$work/svg64.png" 2>"$work/svg.log" ||
  fail "rsvg-convert cannot draw the scalable icon: $(cat "$work/svg.log")"
differ=$(compare -metric AE "$work/svg64.png" "$icons/64x64/apps/tq316-speed.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the scalable icon drawn at 64 x 64 differs from the 64 x 64 PNG in $differ pixels"
pass "the scalable icon: well-formed SVG, drawn at 64 x 64 it is the 64 x 64 PNG"

desktop-file-validate "$root/usr/share/applications/tq316-speed.desktop" >"$work/desktop.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/desktop.log")"
# The one remark allowed: the id is the desktop file's name, not a reversed domain.
if ! appstreamcli validate --no-net "$root/usr/share/metainfo/tq316-speed.metainfo.xml" >"$work/appstream.log" 2>&1; then
  grep -q 'cid-desktopapp-is-not-rdns' "$work/appstream.log" || fail "appstreamcli failed: $(cat "$work/appstream.log")"
fi
remarks=$(grep -E '^[EW]:' "$work/appstream.log" | grep -v 'cid-desktopapp-is-not-rdns')
[ -z "$remarks" ] || fail "appstreamcli: $remarks"
pass "desktop-file-validate and appstreamcli accept the menu entry and the metainfo"

# --- the installed game, started as the menu starts it -------------------------------
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/tq316-speed.desktop")
[ "$exec_line" = /usr/games/tq316-speed ] || fail "the menu entry runs '$exec_line'"
start_xvfb || exit 1
mkdir -p "$work/home/somewhere"
(cd "$work/home/somewhere" && HOME=$work/home XDG_CONFIG_HOME= exec "$root$exec_line" >"$work/out" 2>"$work/err") &
game_pid=$!
wait_for 15 title_shown || fail "the installed game, started in an unrelated folder, shows no title screen"
wid=$(xdotool search --name '^TQ-316 SPEED$' | head -n 1)
small() { [ "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" = "WIDTH=880 HEIGHT=330 " ]; }
wait_for 5 small || fail "the window is not the small one of the installed settings file"
[ -s "$work/err" ] && fail "the game printed on stderr"
pass "the menu entry's command, run in an unrelated folder, shows the title screen from the installed files"
stop_game

# --- the .deb ------------------------------------------------------------------------
# The build folder is kept between runs: a package of an older version goes first.
rm -f "$build"/tq316-speed_*_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || fail "cpack failed: $(tail -n 5 "$work/cpack.log")"
debs=("$build"/tq316-speed_*_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "not one .deb in $build: ${debs[*]}"
deb=${debs[0]}
echo "--- $(basename "$deb"), $(stat -c %s "$deb") bytes:"
dpkg-deb --info "$deb" | sed -n 's/^ \(Depends\|Installed-Size\|Section\):/ \1:/p'
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/res/chr/c[0-9]' | grep -v '/$'
echo "    (and $(dpkg-deb --contents "$deb" | grep -c '/res/chr/c[0-9]') glyph pictures in /usr/share/tq316-speed/res/chr)"
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log")"
apt-get install --simulate -o DPkg::Lock::Timeout=300 --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt cannot install the .deb: $(tail -n 5 "$work/apt.log")"
pass "the .deb: lintian finds no errors or warnings, apt resolves its dependencies"

# --- the same .deb again -------------------------------------------------------------
# Built afresh in another folder from the same commit, the package is the same,
# byte for byte: its file times are the last commit's, no path of the build
# folder is in the executable.
again=$build-again
rm -rf "$again"
cmake -G Ninja -S "$src" -B "$again" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF >"$work/configure-again.log" 2>&1 ||
  fail "the second configure failed: $(tail -n 5 "$work/configure-again.log")"
cmake --build "$again" --target tq316-speed tq316-speed-server tq_resources tq_packaging_docs >"$work/build-again.log" 2>&1 ||
  fail "the second build failed: $(tail -n 5 "$work/build-again.log")"
(cd "$again" && cpack -G DEB >"$work/cpack-again.log" 2>&1) || fail "the second cpack failed: $(tail -n 5 "$work/cpack-again.log")"
deb_again=$again/$(basename "$deb")
if ! cmp -s "$deb" "$deb_again"; then
  mkdir -p "$work/first" "$work/second"
  dpkg-deb -R "$deb" "$work/first" && dpkg-deb -R "$deb_again" "$work/second"
  fail "two builds of one commit give different packages: $(diff -rq "$work/first" "$work/second" | head -n 5)" \
       "$(diff <(dpkg-deb --contents "$deb") <(dpkg-deb --contents "$deb_again") | head -n 5)"
fi
rm -rf "$again"
pass "two builds of one commit, in two folders, give the same .deb ($(sha256sum "$deb" | cut -c1-16)...)"
