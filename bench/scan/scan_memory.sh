#!/usr/bin/env bash
# Peak resident memory of a scan of 100,000 units of 20 x 20 against one of 1,000 units, and the
# bytes the journal and the unit results take per unit. A scan's memory must not grow with its
# units: the goal is within 1.2 times, and a journal under 200 bytes a unit. Run after building;
# the load average is printed with the figures.
set -euo pipefail
sim="$(cd "$(dirname "$0")/../.." && pwd)/build/bin/raftmere-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# pcg64: one unit per set and replicate; 1001 sets (more than are plotted, so that neither scan
# draws plots) with 1 and with 100 replicates.
grid() {
  printf 'nx = 20\nny = 20\nxcrit = { from = 0.001, to = 1.001, step = 0.001 }\nreplicates = %s\ngenerator = "pcg64"\nseed = 1\n' "$1"
}
grid 1 > small.toml
grid 100 > large.toml

run() {
  /usr/bin/time -o "$1.time" -f '%M %e' "$sim" scan "$1.toml" --out "$1" --threads 2 2> "$1.err" || { cat "$1.err"; exit 1; }
  read -r kib seconds < "$1.time"
  local units
  units=$(($(wc -l < "$1/finished-units.log") - 1))
  printf '%-6s %7d units: peak %6.1f MiB, %6.1f s wall; journal %5.1f bytes a unit, unit results %6.1f bytes a unit\n' \
    "$1" "$units" "$(echo "$kib / 1024" | bc -l)" "$seconds" \
    "$(echo "$(stat -c %s "$1/finished-units.log") / $units" | bc -l)" \
    "$(echo "$(stat -c %s "$1/unit-results.bin") / $units" | bc -l)"
  echo "$kib" > "$1.kib"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
run small
run large
echo "peak memory, 100,000 units against 1,000: $(echo "$(cat large.kib) / $(cat small.kib)" | bc -l | cut -c1-5) times (goal: at most 1.2)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
