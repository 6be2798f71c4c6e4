#!/usr/bin/env bash
# The whole `dwell` process from exec to exit, started on the title screen and
# drawing its first frame headless: the loader, static start-up, the shell,
# the application's launch, the title's first frame at 1280 x 720, the
# background path and the exit. Runs it N times (default 20) on a fresh data
# directory (a first run) and on the data directory a first run left, and
# prints the best and the median wall time of each, in milliseconds.
# Usage: bench/shell/startup.sh [BUILD_DIR] [N]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-20}
program=$build/desktop/dwell
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Wall milliseconds of one run, from the shell's clock (no helper process).
one_run() {
  local started=$EPOCHREALTIME
  "$program" --headless --scene title --frames 1 --draw-every-frame --data-dir "$data/d" >/dev/null 2>&1
  local ended=$EPOCHREALTIME
  awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
}

summary() {
  sort -n | awk '{v[NR] = $1} END {printf "best %.1f ms, median %.1f ms over %d runs\n", v[1], v[int((NR + 1) / 2)], NR}'
}

first=()
later=()
for _ in $(seq "$runs"); do
  rm -rf "$data/d"
  first+=("$(one_run)")
  later+=("$(one_run)")
done
echo "first run (fresh data directory): $(printf '%s\n' "${first[@]}" | summary)"
echo "later start (the data a first run left): $(printf '%s\n' "${later[@]}" | summary)"
