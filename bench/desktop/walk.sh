#!/usr/bin/env bash
# The end-to-end walk headless, as the test runs it: from the title on a fresh
# data directory the touring player clears the first two routes and goes round
# every screen, ranked by a reference backend on 127.0.0.1. Runs it N times
# (default 3) in each language and prints, per run, how many times faster than
# real time it ran (simulated_seconds / wall_seconds, and the same by the
# process's CPU time, which a loaded machine disturbs less) and its peak memory
# (peak_memory_kib), then the medians.
# Usage: bench/desktop/walk.sh [BUILD_DIR] [N]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-3}
work=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
"$build/tools/backend/dwell-backend" --port "$port" --database :memory: --threads 2 >"$work/backend.log" 2>&1 &
backend=$!
trap 'kill "$backend" 2>/dev/null; wait "$backend" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do grep -q serving "$work/backend.log" 2>/dev/null && break; sleep 0.1; done
echo "backend_url = http://127.0.0.1:$port/" >"$work/dwell.conf"

for lang in en zh; do
  for n in $(seq "$runs"); do
    rm -rf "$work/d"
    python3 bench/desktop/runs.py run "$lang run $n" report "$work/dwell.log" "$work/r.json" -- \
      "$build/desktop/dwell" --headless --autoplay-tour --dt 0.05 --frames 70000 --seed 3 --lang "$lang" \
      --data-dir "$work/d" --config "$work/dwell.conf" --report "$work/r.json"
  done
done | tee "$work/runs.txt"
python3 bench/desktop/runs.py medians "$work/runs.txt"
