# A private Wayland compositor (sway headless, weston on X11 or headless), as
# the user nobody when we are root (sway refuses root), in a process group of
# its own that ends as a whole. Source it after scripts/lib/wait.sh.
# shellcheck shell=bash disable=SC2034  # sets variables for the scripts that source it

# Who runs the compositors and the games on them: setpriv to nobody when root.
as_nobody=()
[ "$(id -u)" = 0 ] && as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# wayland_user HOME RUNTIME: sets as_user, the command that runs
# `"${as_user[@]}" [VAR=VALUE...] COMMAND...` with only PATH, HOME,
# XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS of our environment (and the
# VARs), as that user; makes
# RUNTIME afresh (mode 700, the user's).
wayland_user() {
  rm -rf "$2" && mkdir -m 700 "$2" || return 1
  [ ${#as_nobody[@]} -gt 0 ] && chown 65534:65534 "$2"
  as_user=(env -i PATH="$PATH" HOME="$1" XDG_RUNTIME_DIR="$2"
           ${DBUS_SESSION_BUS_ADDRESS:+"DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"} "${as_nobody[@]}" env)
}

# compositor_start LOG sway CONFIG | weston-x11 X_DISPLAY SOCKET WIDTH HEIGHT |
#                  weston-headless SOCKET
# Starts the compositor through as_user (see wayland_user), its output in LOG,
# in a process group of its own; sets comp_pid. weston-x11 is its X11 back end
# with the kiosk shell, a window of WIDTH x HEIGHT on X_DISPLAY.
compositor_start() {
  local log=$1 kind=$2 monitor=${-//[^m]/}
  shift 2
  set -m
  case $kind in
    sway)
      "${as_user[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$1" >"$log" 2>&1 & ;;
    weston-x11)
      "${as_user[@]}" DISPLAY="$1" weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$2" \
        --width="$3" --height="$4" --no-config >"$log" 2>&1 & ;;
    weston-headless)
      "${as_user[@]}" weston --backend=headless-backend.so --socket="$1" --no-config >"$log" 2>&1 & ;;
  esac
  comp_pid=$!
  [ -n "$monitor" ] || set +m
}

# wayland_socket RUNTIME: the compositor's socket in RUNTIME (wayland-N or w),
# once there; for sway, once its IPC socket is there too (sway opens it last).
wayland_socket() {
  local socket
  for socket in "$1"/wayland-[0-9] "$1"/wayland-[0-9][0-9] "$1"/w; do
    [ -S "$socket" ] || continue
    [ "${2:-}" != sway ] || compgen -G "$1/sway-ipc.*.sock" >/dev/null || return 1
    echo "${socket##*/}"
    return 0
  done
  return 1
}

# compositor_stop [SIGNAL]: ends the compositor's whole process group (TERM
# unless SIGNAL) and reaps it.
compositor_stop() {
  [ -n "${comp_pid:-}" ] && kill -"${1:-TERM}" -- -"$comp_pid" 2>/dev/null && wait "$comp_pid" 2>/dev/null
  comp_pid=""
  return 0
}
