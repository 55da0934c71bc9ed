#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, GUI on the offscreen platform,
# the command-line tool, and the real program under Xvfb), then the same for the Windows build
# (cross-compiled with MinGW-w64) under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
started=$SECONDS
scripts/build-windows.sh
windows_build=$((SECONDS - started))
status=0
(cd build && ctest --output-on-failure --timeout 600 -j "$(nproc)") || status=1
started=$SECONDS
(cd build-windows && ctest --output-on-failure --timeout 600 -j "$(nproc)") || status=1
echo "The Windows part took $windows_build s to build and $((SECONDS - started)) s to test."
exit $status
