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
  python3 bench/desktop/runs.py run "run $n" process - "$work/r.json" -- \
    "$build/desktop/dwell" --headless --scene game:1 --autoplay --dt 0.05 --frames 6000 --seed 3 \
    --data-dir "$work/d" --report "$work/r.json"
done | tee "$work/runs.txt"
python3 bench/desktop/runs.py medians "$work/runs.txt"
