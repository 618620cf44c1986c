# A private X server: Xvfb on a display it picks itself (-displayfd), ended by its process id.
# Source it after scripts/lib/wait.sh.
# shellcheck shell=bash disable=SC2034  # sets variables for the scripts that source it

# xvfb_start FILE [SCREEN [OPTION...]]: starts Xvfb (SCREEN 960x360x24 unless
# given, with any further options of Xvfb's), which writes its display number
# into FILE once it is ready; its output goes to FILE.log. Sets xvfb_pid and
# xvfb_display (":N"); returns 1 when the server is not up within 10 s.
xvfb_start() {
  local file=$1 screen=${2:-960x360x24}
  shift $(($# > 1 ? 2 : 1))
  rm -f "$file"
  Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp 3>"$file" >"$file.log" 2>&1 &
  xvfb_pid=$!
  xvfb_display=""
  xvfb_ready() { test -s "$file" || ! kill -0 "$xvfb_pid" 2>/dev/null; }
  wait_for 10 xvfb_ready && test -s "$file" || return 1
  xvfb_display=":$(head -n 1 "$file")"
}

# xvfb_why FILE: why the server of FILE did not start (its output).
xvfb_why() { cat "$1.log" 2>/dev/null; }
