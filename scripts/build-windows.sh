#!/usr/bin/env bash
# Cross-compiles the simulation, raftmere-sim and their tests for 64-bit Windows with MinGW-w64
# (posix threads, linked statically, no Qt), in build-windows/; programs land in
# build-windows/bin. Its tests run under Wine (ctest in build-windows/) and compare its files
# with those of the Linux build's raftmere-sim (build/bin), which must be built first.
#   scripts/build-windows.sh [DIR [LINUX_BUILD_DIR]]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
linux=$(realpath -m "${2:-build}")
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
if [[ ! -f $dir/build.ninja ]]; then
  options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake
           -DRAFTMERE_WITH_QT=OFF "-DRAFTMERE_LINUX_SIM=$linux/bin/raftmere-sim")
  command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" "${options[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
