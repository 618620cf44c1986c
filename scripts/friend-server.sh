#!/usr/bin/env bash
# The room server of the game against a friend, with the browser page, on one
# port: builds what it needs and serves in the foreground until Ctrl-C.
#
# Installs what is missing (scripts/setup-debian.sh --web: the native build's
# packages with Boost, and what the browser build takes), builds the page as
# scripts/web.sh does (build-web/) with a gzip twin of each of its files
# (scripts/lib/precompress_page.py), the server in build-server/, and starts
#   tq316-speed-server --page build-web/page/page --bind 0.0.0.0 --port 8317
# so that phones and other computers on the network can open the page and
# play (--bind 127.0.0.1 keeps it to this machine). Every other option goes
# to the server as it is (--threads, --allow-origin, --join-rate...; --help
# lists them).
#
# Usage: scripts/friend-server.sh [--port N] [--no-page] [SERVER OPTION...]
#   --no-page   serve the rooms alone, without building the page
set -euo pipefail
cd "$(dirname "$0")/.."
port=8317 page=1 bind=0.0.0.0 args=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --port) port=$2; shift ;;
    --port=*) port=${1#--port=} ;;
    --bind) bind=$2; shift ;;
    --bind=*) bind=${1#--bind=} ;;
    --no-page) page=0 ;;
    --help|-h)
      sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
      [[ -x build-server/src/server/tq316-speed-server ]] && build-server/src/server/tq316-speed-server --help
      exit 0 ;;
    --version) page=0; args+=(--version) ;;
    *) args+=("$1") ;;
  esac
  shift
done

if [[ $page -eq 1 ]]; then
  scripts/web.sh --no-serve
  # Each file's gzip twin beside it, sent to browsers that take gzip.
  python3 scripts/lib/precompress_page.py build-web/page/page
  args+=(--page build-web/page/page)
else
  scripts/setup-debian.sh
fi
cmake -G Ninja -S . -B build-server -DCMAKE_BUILD_TYPE=Release -DTQ_BUILD_SDL=OFF -DTQ_BUILD_TESTS=OFF \
      -DTQ_BUILD_BENCH=OFF >/dev/null
cmake --build build-server --target tq316-speed-server
if [[ $bind == 0.0.0.0 && " ${args[*]} " != *" --version "* ]]; then
  for address in $(hostname -I 2>/dev/null); do
    [[ $address == *:* ]] || echo "On another device of this network: http://$address:$port/" >&2
  done
fi
exec build-server/src/server/tq316-speed-server --bind "$bind" --port "$port" "${args[@]}"
