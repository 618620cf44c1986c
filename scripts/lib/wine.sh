# Wine for the scripts: its programs, a prefix and a home of its own, and its end.
# Source it.
# shellcheck shell=bash disable=SC2034  # sets variables for the scripts that source it

# wine_find: sets wine and wineserver, or returns 1 when either is missing.
wine_find() {
  wine=$(command -v wine64 || command -v /usr/lib/wine/wine64 || command -v wine || true)
  wineserver=$(command -v wineserver || command -v /usr/lib/wine/wineserver64 || true)
  [ -n "$wine" ] && [ -n "$wineserver" ]
}

# wine_use PREFIX HOME: Wine runs in PREFIX, and it and what it starts write
# into HOME, not the tester's: no menu entries (winemenubuilder off, it would
# put an installer's into ~/.config/menus and ~/.local/share), no Mono or Gecko
# installed, no debug output. Its temporary folder is HOME/tmp too: the
# server's folder (wine-XXXXXX) stays behind in it after the server ends.
wine_use() {
  mkdir -p "$2/tmp"
  export WINEPREFIX=$1 HOME=$2 XDG_CONFIG_HOME=$2/.config XDG_DATA_HOME=$2/.local/share \
    XDG_CACHE_HOME=$2/.cache TMPDIR=$2/tmp WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all
}

# wine_end: ends the Wine processes of our own prefix only. Those of a prefix
# whose server was killed (services.exe, explorer.exe and the rest) are left
# waiting on each other for ever, out of the new server's reach: they are
# ended by id, each a Wine program with our WINEPREFIX in its environment.
wine_end() {
  [ -n "${wineserver:-}" ] && [ -n "${WINEPREFIX:-}" ] || return 0
  "$wineserver" -k 2>/dev/null
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    case $(readlink "/proc/$pid/exe" 2>/dev/null) in
      */lib/wine/*) tr '\0' '\n' <"$environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
                      kill -KILL "$pid" 2>/dev/null ;;
    esac
  done
  return 0
}
