#!/usr/bin/env bash
# Two room server nodes (A and B) and HAProxy in front of them, all on
# loopback, with a self-made certificate in a temporary folder: the balancer
# of haproxy.cfg as the tests and a developer try it. Runs in the foreground
# until Ctrl-C or SIGTERM, then ends all three.
#
# Usage: two_nodes.sh SERVER [NODE OPTION...]
#   SERVER   the tq316-speed-server executable; the options go to both nodes
# Prints, once all answer:
#   node A http://127.0.0.1:PORT/ PID
#   node B http://127.0.0.1:PORT/ PID
#   balancer https://127.0.0.1:PORT/ PID
#   plain http://127.0.0.1:PORT/
#   cert FILE                  (the certificate, to trust in a client: the
#                               desktop game takes it as TQ316_CA_FILE)
# The balancer's limits of each client address come from the environment,
# TQ_CLIENT_CONNECTIONS and TQ_CLIENT_REQUESTS (haproxy.cfg), when set.
#   ready
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: two_nodes.sh SERVER [NODE OPTION...]" >&2; exit 2; }
server=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/wait.sh
source "$here/../../scripts/lib/wait.sh"
for tool in haproxy openssl python3; do
  command -v "$tool" >/dev/null || { echo "two_nodes.sh: $tool is missing (scripts/setup-debian.sh --tests)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
declare -A node_pid
cleanup() {
  trap - EXIT INT TERM
  end_process "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 0' INT TERM

# start_node LETTER: the node's address once it has printed it.
start_node() {
  "$server" --node "$1" --port 0 --bind 127.0.0.1 --trusted-proxy 127.0.0.1 "${@:2}" \
    >"$work/$1.out" 2> >(sed -u "s/^/node $1: /" >&2) &
  pids+=($!)
  node_pid[$1]=$!
  wait_for 20 grep -q '^http://' "$work/$1.out" || { echo "two_nodes.sh: node $1 did not start" >&2; exit 1; }
}
start_node A "$@"
start_node B "$@"
url_a=$(head -n 1 "$work/A.out")
url_b=$(head -n 1 "$work/B.out")
hostport() { local u=${1#http://}; echo "${u%/}"; }

# A certificate for 127.0.0.1 and localhost, for a day.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
  -subj /CN=127.0.0.1 -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
cat "$work/cert.pem" "$work/key.pem" >"$work/balancer.pem"
chmod 600 "$work/balancer.pem" "$work/key.pem"

# Two free ports for the balancer, found by binding port 0.
read -r tls_port plain_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')

TQ_LISTEN=127.0.0.1:$tls_port TQ_PLAIN=127.0.0.1:$plain_port TQ_CERT=$work/balancer.pem \
TQ_NODE_A=$(hostport "$url_a") TQ_NODE_B=$(hostport "$url_b") \
  haproxy -db -f "$here/haproxy.cfg" 2> >(sed -u 's/^/balancer: /' >&2) &
pids+=($!)
balancer=$!
port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
wait_for 20 port_open "$tls_port" || { echo "two_nodes.sh: the balancer did not start" >&2; exit 1; }
# Both nodes healthy in the balancer's eyes before anyone is told it is ready:
# both nodes' answers seen through it, a request every 0.1 s (a few dozen at
# most, within the balancer's limit of requests an address makes).
python3 - "$tls_port" "$work/cert.pem" <<'PY' || { echo "two_nodes.sh: the balancer does not see both nodes" >&2; exit 1; }
import http.client, ssl, sys, time
context = ssl.create_default_context(cafile=sys.argv[2])
seen = set()
end = time.monotonic() + 20
while len(seen) < 2:
    if time.monotonic() > end:
        sys.exit(1)
    try:
        c = http.client.HTTPSConnection('127.0.0.1', int(sys.argv[1]), context=context, timeout=2)
        c.request('GET', '/health')
        r = c.getresponse()
        body = r.read()
        c.close()
        if r.status == 200:
            seen.add(body)
    except OSError:
        pass
    time.sleep(0.1)
PY

echo "node A $url_a ${node_pid[A]}"
echo "node B $url_b ${node_pid[B]}"
echo "balancer https://127.0.0.1:$tls_port/ $balancer"
echo "plain http://127.0.0.1:$plain_port/"
echo "cert $work/cert.pem"
echo "ready"
# Until a signal, or until one of them ends by itself (a test kills a node:
# the others stay until the test ends this script).
while kill -0 "$balancer" 2>/dev/null; do
  sleep 1 &
  wait $! || true
done
