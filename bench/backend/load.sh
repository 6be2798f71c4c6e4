#!/usr/bin/env bash
# The backend under outside load on 127.0.0.1, measured with wrk as an
# operator would: a file database of 10,000 players, then
#   1. ranking requests at 64 connections (one wrk thread per connection, so
#      the least-served connection shows),
#   2. ranking requests at 256 connections while 10,000 idle connections are
#      held open,
#   3. the settings reply at 64 connections, and nginx serving the same bytes
#      as a static file at 64 connections, in the same run.
# Usage: bench/backend/load.sh [--quick] [BUILD_DIR]
#   --quick: 2,000 players, 1,000 idle connections, 3-second runs; checks that
#   nothing failed (no refused reply, no socket error, every connection
#   served) and exits 1 otherwise. CI runs this one.
# Skips (exit 0) when wrk, nginx or python3 is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

quick=0
if [ "${1:-}" = "--quick" ]; then
  quick=1
  shift
fi
build=${1:-build}
program=$build/tools/backend/dwell-backend
here=bench/backend

for tool in wrk nginx python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "backend load: skipped, $tool is not installed"
    exit 0
  fi
done
[ -x "$program" ] || { echo "backend load: $program not built" >&2; exit 1; }

if [ $quick = 1 ]; then
  players=2000 idle=1000 seconds=3
else
  players=10000 idle=10000 seconds=20
fi
threads=$(nproc)
salt=bench-salt

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -n "$(ulimit -Hn)"

cat >"$work/settings.json" <<'EOF'
{"setting":{"lastUpdate":"20260101","ADMESSAGE1":"Mind the gap","ADMESSAGE1_en":"Mind the gap","ADMESSAGE2":"Stand clear of the closing doors","ADMESSAGE2_en":"Stand clear of the closing doors"},"quiz":{}}
EOF
python3 $here/load_fixture.py friends "$work/friends.txt" $players

# Waits for the program's "serving" line and prints its port.
port_of() {
  local log=$1
  for _ in $(seq 100); do
    if grep -q 'serving http' "$log"; then
      sed -n 's|.*serving http://[^:]*:\([0-9]*\)/.*|\1|p' "$log"
      return
    fi
    sleep 0.1
  done
  echo "backend load: the backend did not start:" >&2
  cat "$log" >&2
  exit 1
}

# The idle connections must outlast the run; the operator default is 30 s.
# Every client here is 127.0.0.1, so the per-address limits are off.
DWELL_SALT=$salt "$program" --port 0 --database "$work/players.db" --settings "$work/settings.json" \
  --friends "$work/friends.txt" --threads $threads --idle-timeout 120 --write-limit 0 --new-player-limit 0 \
  >"$work/backend.log" 2>&1 &
pids+=($!)
port=$(port_of "$work/backend.log")
python3 $here/load_fixture.py seed "$port" $salt $players "$work/requests.txt"

status=0
# Runs wrk and prints one summary line; fails the quick run on any error.
measure() {
  local label=$1 connections=$2 wrk_threads=$3
  shift 3
  local out=$work/wrk-$connections-$RANDOM.txt
  wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --timeout 5s --latency "$@" >"$out" 2>&1 || true
  local rate p50 p99 errors least refused
  rate=$(awk '/^Requests\/sec:/ {print $2}' "$out")
  p50=$(awk '$1 == "50%" {print $2}' "$out")
  p99=$(awk '$1 == "99%" {print $2}' "$out")
  errors=$(sed -n 's/.*Socket errors: \(.*\)/\1/p' "$out")
  least=$(awk '/^least_served_connection/ {print $2}' "$out")
  refused=$(awk '/^refused_replies/ {print $2}' "$out")
  printf '%-52s %10s req/s  p50 %-8s p99 %-8s %s%s%s\n' "$label" "$rate" "$p50" "$p99" \
    "${least:+least-served connection ${least} replies  }" "${refused:+refused ${refused}  }" \
    "${errors:+socket errors: $errors}"
  if [ -n "$errors" ] || [ "${refused:-0}" != 0 ] || [ "${least:-1}" = 0 ] || [ -z "$rate" ]; then
    [ $quick = 1 ] && status=1
    sed -n '1,40p' "$out" >&2
  fi
  return 0
}

ranking=(-s $here/ranking.lua "http://127.0.0.1:$port/" "$work/requests.txt")
echo "backend load: $players players on SQLite (WAL), $threads serving threads, wrk ${seconds}-second runs"
measure "ranking, 64 connections" 64 64 "${ranking[@]}"

python3 $here/load_fixture.py hold "$port" $idle >"$work/hold.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -q holding "$work/hold.log" && break; sleep 0.1; done
grep -q holding "$work/hold.log" || { cat "$work/hold.log" >&2; exit 1; }
measure "ranking, 256 connections beside $idle idle ones" 256 16 "${ranking[@]}"
kill "${pids[-1]}"

# nginx serves the very bytes of the settings reply.
mkdir -p "$work/nginx/qor_api" "$work/nginx/logs"
curl_reply=$(python3 -c "import urllib.request,sys; sys.stdout.write(urllib.request.urlopen('http://127.0.0.1:$port/qor_api/setting.php?n=0&lastupdate=').read().decode())")
printf '%s' "$curl_reply" >"$work/nginx/qor_api/setting.php"
nginx_port=$(python3 -c "import socket; s=socket.socket(); s.bind(('127.0.0.1',0)); print(s.getsockname()[1])")
cat >"$work/nginx/nginx.conf" <<EOF
worker_processes $threads;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  default_type application/json;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/nginx;
  }
}
EOF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
pids+=($!)
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1',$nginx_port))" 2>/dev/null && break
  sleep 0.1
done
measure "settings reply from dwell-backend, 64 connections" 64 8 \
  "http://127.0.0.1:$port/qor_api/setting.php?n=0&lastupdate="
measure "the same bytes from nginx, 64 connections" 64 8 "http://127.0.0.1:$nginx_port/qor_api/setting.php"
exit $status
