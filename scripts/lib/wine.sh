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

# wine_end: ends the Wine processes of our own prefix only.
wine_end() {
  [ -n "${wineserver:-}" ] && [ -n "${WINEPREFIX:-}" ] && "$wineserver" -k 2>/dev/null
  return 0
}
