#!/usr/bin/env bash
# Configures (once) and builds; binaries land in DIR/bin.
#   scripts/build.sh                   the normal build, in build/
#   scripts/build.sh build-asan address,undefined
#                                      the same with AddressSanitizer, UBSan and the standard
#                                      library's checks, in build-asan/
#   scripts/build.sh build-tsan thread core_tests scan_tests
#                                      only the named targets, with ThreadSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
# Lets ccache keep the files compiled with a precompiled header (cmake/QtWidgetsPrecompiledHeaders.cmake).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
sanitize=${2:-}
targets=("${@:3}")
if [[ ! -f $dir/build.ninja ]]; then
  options=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
  [[ -n $sanitize ]] && options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DRAFTMERE_SANITIZE=$sanitize")
  # ccache lets a second tree (a sanitizer build, a fresh clone) reuse what the first compiled.
  command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" "${options[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" ${targets[@]:+--target "${targets[@]}"}
