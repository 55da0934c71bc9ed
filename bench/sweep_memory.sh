#!/usr/bin/env bash
# Peak resident memory and wall time of the command-line default sweep (run by hand after a build):
#   bench/sweep_memory.sh [build/bin/raftmere-sim]
set -euo pipefail
tool=$(realpath "${1:-$(dirname "$0")/../build/bin/raftmere-sim}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
/usr/bin/time -f '%M KiB peak resident, %e s wall' "$tool" >/dev/null
