#!/usr/bin/env bash
# A whole stage as a program, start to exit: `dwell --headless --scene game:1
# --autoplay --dt 0.05 --frames 6000 --seed 3` (the program's own player plays
# stage 1 for 300 s of game) on a fresh data directory, N times (default 10).
# Prints, per run, how many times faster than real time the whole process ran
# (300 s over the wall time from exec to exit, and over its CPU time, all
# threads) and its peak memory, then the medians. The data directory is made
# under TMPDIR (default /tmp): every save is written through fsync, so the
# disk's sync time is part of the figure; TMPDIR=/dev/shm leaves it out.
# Usage: bench/desktop/stage.sh [BUILD_DIR] [N]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in $(seq "$runs"); do
  rm -rf "$work/d"
  python3 - "$build/desktop/dwell" "$work" "$n" <<'PY'
import json, resource, subprocess, sys, time
program, work, n = sys.argv[1:]
started = time.monotonic()
subprocess.run([program, "--headless", "--scene", "game:1", "--autoplay", "--dt", "0.05", "--frames", "6000",
                "--seed", "3", "--data-dir", work + "/d", "--report", work + "/r.json"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
wall = time.monotonic() - started
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
r = json.load(open(work + "/r.json"))
cpu = usage.ru_utime + usage.ru_stime
print("run %s: %.0f x real time (%.0f s simulated in %.3f s wall), %.0f x by CPU time (%.3f s), peak %.0f MiB"
      % (n, r["simulated_seconds"] / wall, r["simulated_seconds"], wall, r["simulated_seconds"] / cpu, cpu,
         r["peak_memory_kib"] / 1024))
PY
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
