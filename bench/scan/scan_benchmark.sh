#!/usr/bin/env bash
# Wall times of parameter scans: one process on all cores against one core, MPI ranks against
# the local scan, and how evenly two ranks share units whose costs differ tenfold.
# Run after building (./test.sh); the machine's load is printed with each figure, since a
# shared machine makes every timing noisy. CPU is user + system time of all processes.
set -euo pipefail
sim="$(cd "$(dirname "$0")/../.." && pwd)/build/bin/raftmere-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > sets200.toml <<'GRID'
# 200 sets of 200 x 200, 5 replicates
nx = 200
ny = 200
dx = [3, 4, 5, 6, 7]
xcrit = { from = 0.20, to = 0.59, step = 0.01 }
replicates = 5
GRID

cat > tenfold.toml <<'GRID'
# 20 cheap units (200 x 200) first, then 20 that cost ten times as much (2000 x 200)
nx = [200, 2000]
ny = 200
xcrit = { from = 0.20, to = 0.39, step = 0.01 }
replicates = 2
GRID

load() { cut -d' ' -f1-3 /proc/loadavg; }

# time_scan LABEL OUT COMMAND...: runs the scan, prints its wall time and the load around it.
time_scan() {
  local label=$1 out=$2
  shift 2
  local before start end
  before=$(load)
  start=$(date +%s.%N)
  /usr/bin/time -o "$out.cpu" -f '%U %S' "$@" --out "$out" > /dev/null 2> "$out.err" || { cat "$out.err"; exit 1; }
  end=$(date +%s.%N)
  printf '%-40s %6.2f s wall, %6.2f s CPU   load before %s, after %s\n' "$label" "$(echo "$end - $start" | bc)" \
    "$(awk '{ print $1 + $2 }' "$out.cpu")" "$before" "$(load)"
}

echo "cores: $(nproc)"
time_scan "200 sets x 5 replicates, all cores" all "$sim" scan sets200.toml
time_scan "200 sets x 5 replicates, one core" one taskset -c 0 "$sim" scan sets200.toml --threads 1
if command -v mpirun > /dev/null; then
  time_scan "200 sets x 5 replicates, mpirun -n 2" mpi \
    mpirun --allow-run-as-root --oversubscribe -n 2 "$sim" scan sets200.toml
  for f in runs.csv summary.csv; do cmp -s all/$f mpi/$f || { echo "MPI $f differs"; exit 1; }; done
fi
cmp -s all/runs.csv one/runs.csv || { echo "one-core runs.csv differs"; exit 1; }

if command -v mpirun > /dev/null; then
  echo
  time_scan "tenfold unit costs, mpirun -n 2" tenfold \
    mpirun --allow-run-as-root --oversubscribe -n 2 "$sim" scan tenfold.toml
  echo "per rank (from manifest.toml): units, busy seconds, when its last unit ended:"
  awk '/^\[\[worker\]\]/ { rank = $3 " " $4 } /^units =/ && rank { u = $3 } /^busy_seconds/ { b = $3 }
       /^last_unit_ended_at_seconds/ { printf "  %s: %s units, busy %s s, last ended at %s s\n", rank, u, b, $3 }' \
      tenfold/manifest.toml
fi
