#!/usr/bin/env bash
# The real executable's start without a window: --help and --version, and no
# usable display (none named, or one that does not answer), where the game
# must say so in one line and exit 1 instead of playing on unseen; names with
# control characters in its lines. (Displays that accept the connection and
# never answer are limits_check.sh's.)
#
# Usage: command_line_check.sh TQ316_SPEED VERSION
set -u
# shellcheck source=scripts/lib/e2e.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/e2e.sh"
e2e_args 2 2 "command_line_check.sh TQ316_SPEED VERSION" "$@"
game=$(realpath "$1")
version=$2
e2e_begin
fail() { echo "FAIL: $*"; failed=1; }

# run NAME ENV...: the game in an empty folder, no display server anywhere
# unless ENV names one; a run still going after 10 s is stopped (rc 124).
run() {
  local name=$1 start
  shift
  mkdir -p "$work/$name"
  start=$(now_ms)
  (cd "$work/$name" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" \
    timeout 10 "$game" "${args[@]}" >"$work/$name.out" 2>"$work/$name.err")
  rc=$?
  took=$(($(now_ms) - start))
}

args=(--version)
run version
[ "$rc" = 0 ] && [ "$(cat "$work/version.out")" = "tq316-speed $version" ] && [ ! -s "$work/version.err" ] &&
  pass "--version prints 'tq316-speed $version' and exits 0 (no display needed)" ||
  fail "--version: rc $rc, '$(cat "$work/version.out" "$work/version.err")'"

args=(--help)
run help
[ "$rc" = 0 ] && [ "$(head -n 1 "$work/help.out")" = "Usage: tq316-speed [--help | --version]" ] &&
  grep -q TQ316_ini.txt "$work/help.out" && grep -q 'XDG_CONFIG_HOME' "$work/help.out" && [ ! -s "$work/help.err" ] &&
  pass "--help prints the usage, the keys, the settings file and where it is read from, and exits 0" ||
  fail "--help: rc $rc, '$(head -n 3 "$work/help.out" "$work/help.err")'"

grep -q -- '--friend \[CODE | LINK\] \[--server URL\]' "$work/help.out" && grep -q 'scripts/friend-server.sh' "$work/help.out" &&
  pass "--help names --friend and --server and the friend game's server" ||
  fail "--help says nothing of --friend: '$(sed -n 2p "$work/help.out")'"

# What --friend and --server cannot use is said, with exit 2, before any window.
for case in "--friend AB12|not a room's code or link: AB12" \
            "--friend ftp://club.example/?room=A23456789AB|not a room's code or link" \
            "--friend --server ftp://club.example/|not a server's address (http://host:port/ or https://...): ftp://club.example/" \
            "--friend --server|--server needs the server's address"; do
  read -r -a args <<<"${case%%|*}"
  run friend-refused
  [ "$rc" = 2 ] && grep -qF "tq316-speed: ${case#*|}" "$work/friend-refused.out" &&
    pass "${case%%|*}: exit 2, '$(cat "$work/friend-refused.out")'" ||
    fail "${case%%|*}: rc $rc, '$(cat "$work/friend-refused.out" "$work/friend-refused.err")'"
done

args=(--unknown-option ignored)
i=0
for case in "no display named:" "a display that does not answer:DISPLAY=:65001" \
            "Wayland that does not answer:WAYLAND_DISPLAY=tq316-no-such-compositor XDG_RUNTIME_DIR=$work"; do
  name=${case%%:*}
  read -r -a env_args <<<"${case#*:}"
  i=$((i + 1))
  run "nodisplay$i" "${env_args[@]}"
  err=$work/nodisplay$i.err
  if [ "$rc" = 1 ] && [ "$(wc -l <"$err")" = 1 ] && grep -q '^TQ-316 SPEED: cannot open a display: ' "$err"; then
    pass "$name: exit 1 after $took ms with one line: $(cat "$err")"
  else
    fail "$name: rc $rc after $took ms, stderr: $(cat "$err")"
  fi
done

# Asked for by name, SDL's offscreen driver is used: the game runs, unseen.
args=()
mkdir -p "$work/offscreen"
(cd "$work/offscreen" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
  timeout 2 "$game" >/dev/null 2>"$work/offscreen.err")
rc=$?
[ "$rc" = 124 ] && pass "SDL_VIDEODRIVER=offscreen, named, is used: the game runs until stopped" ||
  fail "SDL_VIDEODRIVER=offscreen: rc $rc, stderr: $(cat "$work/offscreen.err")"

# A copy of the executable without its pictures (none anywhere, or a res/chr
# that is empty or holds nothing readable) says so in its one line on stderr
# and plays on in an empty window (offscreen here, stopped after 2 s).
for case in "no pictures anywhere:none" "an empty res/chr:empty" "an unreadable res/chr:unreadable"; do
  name=${case%%:*}
  kind=${case#*:}
  dir=$work/pictures-$kind
  mkdir -p "$dir/bin" "$dir/elsewhere"
  cp "$game" "$dir/bin/tq316-speed"
  case $kind in
    none) looked="the working directory, $dir/bin and $dir/share/tq316-speed" ;;
    empty) mkdir -p "$dir/bin/res/chr"; looked=$dir/bin ;;
    unreadable) mkdir -p "$dir/bin/res/chr/c065.g_"; : >"$dir/bin/res/chr/TQ-316.g_"
                mkfifo "$dir/bin/res/chr/c066.g_"; looked=$dir/bin ;;
  esac
  (cd "$dir/elsewhere" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
    timeout 2 "$dir/bin/tq316-speed" >/dev/null 2>"$dir/err")
  rc=$?
  line="TQ-316 SPEED: no game pictures (res/chr) in $looked; start the game in the folder that holds res, or reinstall it"
  [ "$rc" = 124 ] && [ "$(cat "$dir/err")" = "$line" ] && pass "$name: the one line: $line" ||
    fail "$name: rc $rc, stderr: $(cat "$dir/err")"
done

# A line end in the folder's name: still one line, the control character
# written as \x0a (and a display name's too).
dir=$work/line$'\n'end
mkdir -p "$dir/bin" "$dir/elsewhere"
cp "$game" "$dir/bin/tq316-speed"
(cd "$dir/elsewhere" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
  timeout 2 "$dir/bin/tq316-speed" >/dev/null 2>"$work/line-end.err")
rc=$?
looked="the working directory, $work/line\\x0aend/bin and $work/line\\x0aend/share/tq316-speed"
line="TQ-316 SPEED: no game pictures (res/chr) in $looked; start the game in the folder that holds res, or reinstall it"
[ "$rc" = 124 ] && [ "$(cat "$work/line-end.err")" = "$line" ] &&
  pass "a line end in the game's folder: one line, the line end written as \\x0a" ||
  fail "a line end in the game's folder: rc $rc, stderr: $(cat "$work/line-end.err")"
args=()
run line-end-display DISPLAY=$':1\n2'
[ "$rc" = 1 ] && [ "$(wc -l <"$work/line-end-display.err")" = 1 ] &&
  grep -qF ':1\x0a2' "$work/line-end-display.err" &&
  pass "a line end in DISPLAY: one line, $(cat "$work/line-end-display.err")" ||
  fail "a line end in DISPLAY: rc $rc, stderr: $(cat "$work/line-end-display.err")"

exit $failed
