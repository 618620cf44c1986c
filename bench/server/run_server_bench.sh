#!/usr/bin/env bash
# The room server's benchmark: N rooms of two scripted clients (room_load),
# each pressing every 200 ms, against tq316-speed-server and against the echo
# floor (echo_floor: the same listener, session and connection, every message
# sent back), alternating server, floor, server, floor in one run. The server
# and the clients run on separate cores (taskset).
#
# Usage: run_server_bench.sh BUILD [--rounds N] [--seconds S]
#                            [--server-cores LIST] [--client-cores LIST]
#   BUILD           a build folder with the server, echo_floor and room_load
#   --rounds        alternations of each case (default 3)
#   --seconds       the measured time of a run, after 3 s of warm-up (default 15)
#   --server-cores  the server's cores for the 4-thread case (default 8-11;
#                   its first core alone for the 1-thread case)
#   --client-cores  the clients' cores (default 12-14)
# Cases: 5000 rooms on 4 threads; 2000 rooms on 1 thread. Prints every run's
# result line and a table of medians over the rounds; the runs' lines stay in
# BUILD/server-bench/runs.txt. A benchmark: a missed goal does not fail it.
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: run_server_bench.sh BUILD [--rounds N] [--seconds S] [--server-cores LIST] [--client-cores LIST]" >&2; exit 2; }
build=$(cd "$1" && pwd)
shift
rounds=3 seconds=15 server_cores=8-11 client_cores=12-14
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --server-cores) server_cores=$2; shift ;;
    --client-cores) client_cores=$2; shift ;;
    *) echo "run_server_bench.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
server=$build/src/server/tq316-speed-server
floor=$build/bench/server/echo_floor
load=$build/bench/server/room_load
for program in "$server" "$floor" "$load"; do
  [[ -x $program ]] || { echo "run_server_bench.sh: $program is not built" >&2; exit 1; }
done
out=$build/server-bench
mkdir -p "$out"
: >"$out/runs.txt"
pid=""
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true' EXIT

# run WHAT ROOMS THREADS CORES: one run of the server or the floor, its result line appended.
run() {
  local what=$1 rooms=$2 threads=$3 cores=$4 program=$server flags=() port
  if [[ $what == echo ]]; then program=$floor; flags=(--echo); fi
  taskset -c "$cores" "$program" --port 0 --threads "$threads" --join-rate 1000000 --max-rooms 1000000 \
    --connections-per-address 1000000 \
    >"$out/listen.txt" 2>"$out/$what.log" &
  pid=$!
  for _ in $(seq 200); do grep -q '^http://' "$out/listen.txt" && break; sleep 0.05; done
  port=$(sed -n '1s/.*:\([0-9]*\)\/$/\1/p' "$out/listen.txt")
  taskset -c "$client_cores" "$load" --port "$port" --rooms "$rooms" --threads 3 --seconds "$seconds" --warmup 3 \
    --pid "$pid" "${flags[@]}" | grep '^result' | sed "s/^result /result threads=$threads /" | tee -a "$out/runs.txt"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
first_core=${server_cores%%[-,]*}
for ((r = 1; r <= rounds; ++r)); do
  for what in server echo; do run "$what" 5000 4 "$server_cores"; done
  for what in server echo; do run "$what" 2000 1 "$first_core"; done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$out/runs.txt" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    words = line.split()
    fields = dict(w.split('=', 1) for w in words[1:] if '=' in w)
    what = words[2]
    runs.setdefault((fields['threads'], fields['rooms'], what), []).append(fields)
def median(rows, key):
    return statistics.median_low(float(r[key]) for r in rows)
print('| Case | Program | p50 ms | p99 ms | failed | CPU (cores) | RSS KiB a room |')
print('|---|---|---:|---:|---:|---:|---:|')
for (threads, rooms, what), rows in sorted(runs.items(), key=lambda kv: (-int(kv[0][1]), kv[0][2] != 'server')):
    print(f'| {rooms} rooms, {threads} thread{"s" if threads != "1" else ""} | {what} '
          f'| {median(rows, "p50_us") / 1000:.2f} | {median(rows, "p99_us") / 1000:.2f} '
          f'| {sum(int(r["failed"]) for r in rows)} | {median(rows, "cpu_share"):.2f} '
          f'| {median(rows, "rss_per_room_kib"):.1f} |')
for threads, rooms in sorted({(t, n) for t, n, _ in runs}, key=lambda k: -int(k[1])):
    s, e = runs.get((threads, rooms, 'server')), runs.get((threads, rooms, 'echo'))
    if s and e:
        print(f'CPU of the server / the floor, {rooms} rooms on {threads}: '
              f'{median(s, "cpu_share") / median(e, "cpu_share"):.2f}')
PY
