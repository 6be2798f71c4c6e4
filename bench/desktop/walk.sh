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
    python3 - "$build/desktop/dwell" "$work" "$lang" "$n" <<'PY'
import json, resource, subprocess, sys
program, work, lang, n = sys.argv[1:]
with open(work + "/dwell.log", "w") as log:
    subprocess.run([program, "--headless", "--autoplay-tour", "--dt", "0.05", "--frames", "70000", "--seed", "3",
                    "--lang", lang, "--data-dir", work + "/d", "--config", work + "/dwell.conf",
                    "--report", work + "/r.json"], stdout=log, stderr=log, check=True)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
r = json.load(open(work + "/r.json"))
cpu = usage.ru_utime + usage.ru_stime
print("%s run %s: %.0f x real time (%.0f s simulated in %.2f s wall), %.0f x by CPU time (%.2f s), peak %.0f MiB, %d assertions"
      % (lang, n, r["simulated_seconds"] / r["wall_seconds"], r["simulated_seconds"], r["wall_seconds"],
         r["simulated_seconds"] / cpu, cpu, r["peak_memory_kib"] / 1024, len(r["assertions"])))
PY
  done
done | tee "$work/runs.txt"
python3 - "$work/runs.txt" <<'PY'
import re, statistics, sys
lines = [line for line in open(sys.argv[1]) if line.strip()]
def numbers(pattern):
    return [float(re.search(pattern, line).group(1)) for line in lines]
print("median %.0f x real time (%.0f x by CPU time), median peak %.0f MiB over %d runs"
      % (statistics.median(numbers(r": (\d+) x real")), statistics.median(numbers(r"(\d+) x by CPU")),
         statistics.median(numbers(r"peak (\d+) MiB")), len(lines)))
PY
