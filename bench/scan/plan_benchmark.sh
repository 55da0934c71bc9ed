#!/usr/bin/env bash
# How well a scan's plan foresees its time: for each grid of a table, four dry runs (their
# estimates should agree within 1.5 times), then the scan itself, whose wall time the estimates
# should be within 2 times of on an idle machine. The load is printed beside each figure.
# Run after building (./test.sh or scripts/build.sh); a few minutes on 2 cores.
#   bench/scan/plan_benchmark.sh [GRID-NAME...]   only the named grids
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
sim="$root/build/bin/raftmere-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > default-sweep.toml <<'GRID'
# the desktop program's sweep: 2000 x 2000, 51 compositions, 20 times
replicates = 20
GRID
cat > study-200-sets.toml <<'GRID'
# 200 sets of 200 x 200, 10 replicates
nx = 200
ny = 200
dx = [3, 4, 5, 6, 7]
xcrit = { from = 0.20, to = 0.59, step = 0.01 }
replicates = 10
GRID
cat > percolation-domains.toml <<'GRID'
# the square lattice's threshold: Lo is the cholesterol itself, compositions around p = 0.5927
nx = 512
ny = 512
dx = 1
dy = 1
xcrit = 0.5
xc = { from = 0.70, to = 0.78, step = 0.0025 }
replicates = 100
generator = "pcg64"
seed = 1
domains = true
GRID
cat > picture-0.75.toml <<'GRID'
# pictures at xchol 0.75 of three windows
mode = "picture"
xchol = 0.75
dx = [3, 5, 7]
replicates = 40
GRID
cat > sweep-4000.toml <<'GRID'
# sweeps of 4000 x 4000
nx = 4000
ny = 4000
replicates = 8
GRID
cat > xc-steps-0.0025.toml <<'GRID'
# 201 compositions, 0 to 0.5 by 0.0025, with domains
nx = 1000
ny = 1000
xc = { from = 0.0, to = 0.5, step = 0.0025 }
replicates = 8
generator = "pcg64"
seed = 7
domains = true
GRID

load() { cut -d' ' -f1 /proc/loadavg; }
# The estimate in seconds from the plan's "time: about ..." line.
estimate() {
  "$sim" scan "$1" --dry-run 2>&1 | python3 -c '
import re, sys
text = sys.stdin.read()
m = re.search(r"time: about (.*?) with", text)
if not m: sys.exit("no estimate in: " + text)
t = m.group(1)
units = {"s": 1, "min": 60, "h": 3600, "days": 86400}
print(sum(float(v) * units[u] for v, u in re.findall(r"([\d.]+) (days|min|h|s)\b", t)))'
}

names=("$@")
[[ ${#names[@]} -gt 0 ]] || names=(default-sweep study-200-sets percolation-domains picture-0.75 sweep-4000 xc-steps-0.0025)
echo "cores: $(nproc)"
echo "| grid | estimates of 4 dry runs (s) | wall (s) | ratio | spread | load |"
echo "|---|---|---|---|---|---|"
for name in "${names[@]}"; do
  estimates=()
  for run in 1 2 3 4; do estimates+=("$(estimate "$name.toml")"); done
  before=$(load)
  start=$(date +%s.%N)
  "$sim" scan "$name.toml" --out "$name" > /dev/null 2> "$name.err" || { cat "$name.err"; exit 1; }
  wall=$(echo "$(date +%s.%N) - $start" | bc)
  python3 - "$name" "$wall" "$before" "${estimates[@]}" <<'PY'
import sys
name, wall, load = sys.argv[1], float(sys.argv[2]), sys.argv[3]
estimates = [float(e) for e in sys.argv[4:]]
first = estimates[0]
ratio = max(first / wall, wall / first)
spread = max(estimates) / min(estimates) if min(estimates) > 0 else float("inf")
shown = " ".join(f"{e:.3g}" for e in estimates)
print(f"| {name} | {shown} | {wall:.2f} | {ratio:.2f} | {spread:.2f} | {load} |")
PY
done
echo
echo "ratio: the larger of the first estimate over the wall time and the wall time over it (goal at"
echo "most 2); spread: the largest estimate over the smallest (goal at most 1.5); load: the 1-minute"
echo "load before the scan."
