#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, GUI on the offscreen platform,
# the command-line tool, and the real program under Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
cd build
ctest --output-on-failure --timeout 600 -j "$(nproc)"
