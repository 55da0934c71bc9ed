#!/usr/bin/env bash
# Installs what is missing, builds, and starts Raftmere: the desktop program when a display is
# there, otherwise the default composition sweep with the command-line tool.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x build/bin/raftmere ]]; then
  exec build/bin/raftmere "$@"
fi
echo "No display: running the default composition sweep with build/bin/raftmere-sim."
build/bin/raftmere-sim "$@"
echo "The data file is $(pwd)/Simulation Data.txt"
