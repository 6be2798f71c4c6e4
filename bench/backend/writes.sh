#!/usr/bin/env bash
# The backend under sustained score uploads on 127.0.0.1, measured with wrk:
# a SQLite file of 2,000 players, every request one player's signed upload
# with a game log (so every request is a write), then
#   1. uploads at 256 connections for SECONDS (default 300), sampling the
#      size of the database's log every 0.2 s: the largest it got, p99;
#   2. uploads at 256 connections for 10 s with a kill -9 of the backend
#      half-way: every upload acknowledged with a ranking reply must be in
#      the file when it is opened again;
#   3. the settings reply at 64 connections alone, then beside 64
#      connections of uploads, in the same run: the rate kept.
# Usage: bench/backend/writes.sh [--seconds N] [BUILD_DIR]
# Exits 1 when the log passed 64 MiB or an acknowledged upload was lost.
# Skips (exit 0) when wrk or python3 is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=300
if [ "${1:-}" = "--seconds" ]; then
  seconds=$2
  shift 2
fi
build=${1:-build}
program=$build/tools/backend/dwell-backend
here=bench/backend

for tool in wrk python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "backend writes: skipped, $tool is not installed"
    exit 0
  fi
done
[ -x "$program" ] || { echo "backend writes: $program not built" >&2; exit 1; }

players=2000
salt=bench-salt
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
database=$work/players.db

# Starts the backend on the database and sets $backend and $port. Every
# client here is 127.0.0.1, so the per-address limits are off.
start_backend() {
  DWELL_SALT=$salt "$program" --port 0 --database "$database" --write-limit 0 --new-player-limit 0 \
    >"$work/backend.log" 2>&1 &
  backend=$!
  pids+=($backend)
  for _ in $(seq 100); do
    if grep -q 'serving http' "$work/backend.log"; then
      port=$(sed -n 's|.*serving http://[^:]*:\([0-9]*\)/.*|\1|p' "$work/backend.log")
      return
    fi
    sleep 0.1
  done
  echo "backend writes: the backend did not start:" >&2
  cat "$work/backend.log" >&2
  exit 1
}

# Game logs stored in the file, as the next start would find them.
stored_logs() {
  python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('SELECT COUNT(*) FROM game_logs').fetchone()[0])" "$database"
}

# Runs wrk with the upload requests; prints the file holding its output.
uploads() {
  local connections=$1 threads=$2 duration=$3
  local out=$work/wrk-uploads-$RANDOM.txt
  wrk -t"$threads" -c"$connections" -d"$duration" --timeout 10s --latency -s $here/ranking.lua \
    "http://127.0.0.1:$port/" "$work/requests.txt" >"$out" 2>&1 || true
  echo "$out"
}

field() { awk -v name="$1" '$1 == name {print $2}' "$2"; }

start_backend
python3 $here/load_fixture.py seed "$port" $salt $players "$work/requests.txt" uploads
status=0
echo "backend writes: $players players on SQLite (WAL), $(nproc) processors, uploads only"

# 1. Sustained uploads, the log's size sampled beside them.
(
  largest=0
  while kill -0 "$backend" 2>/dev/null; do
    size=$(stat -c %s "$database-wal" 2>/dev/null || echo 0)
    [ "$size" -gt "$largest" ] && largest=$size && echo "$largest" >"$work/largest-log"
    sleep 0.2
  done
) &
pids+=($!)
out=$(uploads 256 16 "${seconds}s")
largest=$(cat "$work/largest-log" 2>/dev/null || echo 0)
printf 'uploads, 256 connections, %ss: %s req/s, p50 %s, p99 %s, %s acknowledged, largest log %.1f MiB%s\n' \
  "$seconds" "$(awk '/^Requests\/sec:/ {print $2}' "$out")" "$(field 50% "$out")" "$(field 99% "$out")" \
  "$(($(field responses_total "$out") - $(field refused_replies "$out")))" \
  "$(echo "$largest / 1048576" | bc -l)" "$(sed -n 's/.*Socket errors: \(.*\)/, socket errors: \1/p' "$out")"
[ "$largest" -le $((64 << 20)) ] || { echo "backend writes: the log passed 64 MiB" >&2; status=1; }

# 2. A kill -9 under uploads: what was acknowledged is kept.
before=$(stored_logs)
out=$(
  (sleep 5; kill -9 "$backend") &
  uploads 256 16 10s
)
wait "$backend" 2>/dev/null || true
acknowledged=$(($(field responses_total "$out") - $(field refused_replies "$out")))
after=$(stored_logs)
echo "kill -9 after 5 s of uploads: $acknowledged acknowledged, $((after - before)) stored"
[ $((after - before)) -ge "$acknowledged" ] || { echo "backend writes: acknowledged uploads lost" >&2; status=1; }

# 3. The settings reply alone, then beside uploads.
start_backend
settings() {
  wrk -t8 -c64 -d10s --latency "http://127.0.0.1:$port/qor_api/setting.php?n=0&lastupdate=" 2>&1 |
    awk '/^Requests\/sec:/ {print $2}'
}
alone=$(settings)
uploads 64 8 12s >"$work/beside" &
pids+=($!)
sleep 1
beside=$(settings)
wait "${pids[-1]}" || true
printf 'settings reply, 64 connections: %s req/s alone, %s req/s beside 64 connections of uploads (%.0f%%)\n' \
  "$alone" "$beside" "$(echo "100 * $beside / $alone" | bc -l)"
exit $status
