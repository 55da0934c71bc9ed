#!/usr/bin/env bash
# Peak resident memory and wall time of the command-line default sweep, on the default lattice
# or on square lattices of the sides given (run by hand after a build):
#   bench/sweep_memory.sh [side...]          e.g.  bench/sweep_memory.sh 500 2000 16000
# RAFTMERE_SIM chooses another build of raftmere-sim.
set -euo pipefail
tool=$(realpath "${RAFTMERE_SIM:-$(dirname "$0")/../build/bin/raftmere-sim}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if [[ $# -eq 0 ]]; then
  /usr/bin/time -f '%M KiB peak resident, %e s wall' "$tool" >/dev/null
  exit
fi
for side in "$@"; do
  /usr/bin/time -f "$side x $side: %M KiB peak resident, %e s wall" "$tool" --nx "$side" --ny "$side" >/dev/null
done
